#pragma once
// The account screen: the sign-up and sign-in forms with their message line,
// the signed-in view with purchases awaiting confirmation, and sign-out. A
// sign-in begun from the shop returns there. AccountScreen.qml lays it out.

#include "screen_nav.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

class Services;

class AccountModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString why_text READ why_text NOTIFY changed)
    Q_PROPERTY(QString email_label READ email_label NOTIFY changed)
    Q_PROPERTY(QString email_placeholder READ email_placeholder NOTIFY changed)
    Q_PROPERTY(int email_max READ email_max CONSTANT)
    Q_PROPERTY(QString password_label READ password_label NOTIFY changed)
    Q_PROPERTY(QString password_placeholder READ password_placeholder NOTIFY changed)
    Q_PROPERTY(int password_max READ password_max CONSTANT)
    Q_PROPERTY(QString primary_text READ primary_text NOTIFY changed)
    Q_PROPERTY(QString swap_text READ swap_text NOTIFY changed)
    Q_PROPERTY(QString message_text READ message_text NOTIFY message_changed)
    Q_PROPERTY(QString message_color READ message_color NOTIFY message_changed)
    Q_PROPERTY(QString no_recovery_text READ no_recovery_text NOTIFY changed)
    Q_PROPERTY(QString privacy_text READ privacy_text NOTIFY changed)
    Q_PROPERTY(QString signed_in_text READ signed_in_text NOTIFY changed)
    Q_PROPERTY(QString receipt_text READ receipt_text NOTIFY changed)
    Q_PROPERTY(QString sign_out_text READ sign_out_text NOTIFY changed)
    Q_PROPERTY(QString back_text READ back_text NOTIFY changed)

public:
    static inline const QString SIGN_UP = QStringLiteral("sign_up");
    static inline const QString SIGN_IN = QStringLiteral("sign_in");
    static inline const QString SIGNED_IN = QStringLiteral("signed_in");

    // `data` may hold `then` ("shop": return there after a sign-in and on
    // back, on its coins tab) and `shop_data` (the record the shop reopens with).
    AccountModel(Services *services, ScreenNav nav, const QVariantMap &data, QObject *parent = nullptr);

    // Screen creation: listens to the account's results and builds.
    void start();
    // Builds the texts anew (a window size change); the message line stays,
    // and so does the typed text, which is the view's.
    Q_INVOKABLE void relayout();

    Q_INVOKABLE void press_primary(const QString &email, const QString &password);
    Q_INVOKABLE void press_swap();
    Q_INVOKABLE void press_sign_out();
    // The back button returns where the account was opened from (the shop or
    // the menu); the phone's back action is the shell's (the menu).
    Q_INVOKABLE void press_back();

    // The text of a failure's reason: "err_" + reason when the table has it, else the offline text.
    QString error_text(const QString &reason) const;

    QString mode() const { return _mode; }
    bool form() const { return _mode != SIGNED_IN; }
    QString title() const { return _title; }
    QString why_text() const { return _why_text; }
    QString email_label() const { return _email_label; }
    QString email_placeholder() const { return _email_placeholder; }
    int email_max() const;
    QString password_label() const { return _password_label; }
    QString password_placeholder() const { return _password_placeholder; }
    int password_max() const;
    QString primary_text() const { return _primary_text; }
    QString swap_text() const { return _swap_text; }
    QString message_text() const { return _message_text; }
    QString message_color() const { return _message_color; }
    // "" outside the sign-up form.
    QString no_recovery_text() const { return _no_recovery_text; }
    QString privacy_text() const { return _privacy_text; }
    // "" in the form.
    QString signed_in_text() const { return _signed_in_text; }
    // "" when no purchase waits, and in the form.
    QString receipt_text() const { return _receipt_text; }
    QString sign_out_text() const { return _sign_out_text; }
    QString back_text() const { return _back_text; }

signals:
    void changed();
    void message_changed();

private:
    void on_auth_result(bool ok, const QString &reason);
    // The server ended the session: the sign-in form, saying so.
    void on_session_ended();
    void set_message(const QString &text, const QString &color);
    // A relayout that also empties the message line: a new form or view.
    void rebuild();
    bool from_shop() const;
    void return_to_shop();

    Services *_s;
    ScreenNav _nav;
    QVariantMap _data;
    QString _mode;
    QString _title;
    QString _why_text;
    QString _email_label;
    QString _email_placeholder;
    QString _password_label;
    QString _password_placeholder;
    QString _primary_text;
    QString _swap_text;
    QString _message_text;
    QString _message_color;
    QString _no_recovery_text;
    QString _privacy_text;
    QString _signed_in_text;
    QString _receipt_text;
    QString _sign_out_text;
    QString _back_text;
};
