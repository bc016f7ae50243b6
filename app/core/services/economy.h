#pragma once
// Items and card frames sold for coins, and the spending of items. All of its
// state is the player record's: coins, inventory, frames owned and in use.

#include "rules/level.h"

#include <QList>
#include <QObject>
#include <QString>

class Masal;
class Store;

struct ItemInfo
{
    QString id;
    int cost;  // coins
    int pack;  // how many one purchase adds
};

struct FrameInfo
{
    QString id;
    int cost;      // coins
    QString color; // six-digit RGB hex
};

class Economy : public QObject
{
    Q_OBJECT
public:
    static const QList<ItemInfo> ITEMS;
    static const QList<FrameInfo> FRAMES;

    Economy(Store *store, Masal *masal, QObject *parent = nullptr);

    static int item_cost(const QString &id);
    int count(const QString &id) const;
    bool can_afford(int cost) const;
    bool buy_item(const QString &id);
    bool use_item(const QString &id);
    bool buy_frame(const QString &id);
    QString frame_color() const;
    Level use_key();
    bool key_is_useful() const;

signals:
    void inventory_changed();
    void purchased(const QString &id);

private:
    Store *_store;
    Masal *_masal;
};
