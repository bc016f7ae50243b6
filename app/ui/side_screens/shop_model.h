#pragma once
// The shop: items and looks bought with coins, coin packs bought through the
// phone's store, the three tabs, the purchase flows and the shop's toast.
// ShopScreen.qml lays it out.

#include "screen_nav.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class Services;

class ShopModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString balance_text READ balance_text NOTIFY changed)
    Q_PROPERTY(bool supporter_shown READ supporter_shown NOTIFY changed)
    Q_PROPERTY(QString supporter_text READ supporter_text NOTIFY changed)
    Q_PROPERTY(QString tab READ tab NOTIFY changed)
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString items_hint READ items_hint NOTIFY changed)
    Q_PROPERTY(QStringList warning READ warning NOTIFY changed)
    Q_PROPERTY(QVariantMap account_button READ account_button NOTIFY changed)
    Q_PROPERTY(QVariantList products READ products NOTIFY changed)
    Q_PROPERTY(QString iap_note READ iap_note NOTIFY changed)
    Q_PROPERTY(QString back_text READ back_text NOTIFY changed)
    Q_PROPERTY(QString toast_text READ toast_text NOTIFY toast_changed)
    Q_PROPERTY(QString toast_color READ toast_color NOTIFY toast_changed)

public:
    static constexpr double TOAST_SECONDS = 1.6;

    // `data` may hold `no_hints` (true: the game sent the player here for
    // hints), `no_swaps` (true: the tasks screen sent the player here for
    // Mission swaps), `tab` (the tab to open on) and `back` with `back_data`
    // (the screen the back button returns to, when it is not the menu).
    ShopModel(Services *services, ScreenNav nav, const QVariantMap &data, QObject *parent = nullptr);

    // Screen creation: listens to the inventory and the store, builds the
    // items tab, then shows the toast the data record asks for.
    void start();
    // Builds the open tab anew; the toast goes.
    Q_INVOKABLE void relayout();
    // The phone's back action returns where the back button does.
    Q_INVOKABLE bool on_back();

    // "items", "themes" or "coins".
    Q_INVOKABLE void press_tab(const QString &tab);
    Q_INVOKABLE void press_item(const QString &id);
    Q_INVOKABLE void press_theme(const QString &id);
    Q_INVOKABLE void press_frame(const QString &id);
    Q_INVOKABLE void press_account();
    Q_INVOKABLE void press_product(const QString &id);
    Q_INVOKABLE void press_back();
    // The toast's time ran out.
    Q_INVOKABLE void toast_expired();

    QString title() const { return _title; }
    QString balance_text() const { return _balance_text; }
    bool supporter_shown() const { return !_supporter_text.isEmpty(); }
    QString supporter_text() const { return _supporter_text; }
    QString tab() const { return _tab; }
    // Each {id, text, open}.
    QVariantList tabs() const { return _tabs; }
    // Items and looks tabs: each {kind ("item", "theme", "frame"), id, icon
    // ("" when the kit has no such picture), name, desc, owned ("" for none),
    // button_text, button_color, enabled}.
    QVariantList rows() const { return _rows; }
    QString items_hint() const { return _items_hint; }
    // Coins tab: the two warning lines, empty when purchases can be made.
    QStringList warning() const { return _warning; }
    // {text, signed_in, color, icon_color}.
    QVariantMap account_button() const { return _account_button; }
    // Each {id, supporter, accent, lighter, ribbon ("" for none), price_text,
    // enabled, icon, name, amount, bonus ("" for none)}.
    QVariantList products() const { return _products; }
    QString iap_note() const { return _iap_note; }
    QString back_text() const { return _back_text; }
    QString toast_text() const { return _toast_text; }
    QString toast_color() const { return _toast_color; }

signals:
    void changed();
    void toast_changed();

private:
    void build_items();
    void build_looks();
    void build_coins();
    QVariantMap look_row(const QString &kind, const QString &id, const QString &icon, bool in_use, bool owned,
                         int cost) const;
    void show_toast(const QString &key, bool failure);
    void on_purchase_finished(const QString &sku, bool ok, const QString &message);

    Services *_s;
    ScreenNav _nav;
    QVariantMap _data;
    QString _tab = QStringLiteral("items");
    QString _title;
    QString _balance_text;
    QString _supporter_text;
    QVariantList _tabs;
    QVariantList _rows;
    QString _items_hint;
    QStringList _warning;
    QVariantMap _account_button;
    QVariantList _products;
    QString _iap_note;
    QString _back_text;
    QString _toast_text;
    QString _toast_color;
};
