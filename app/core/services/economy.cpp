/*
 * Sells items and frames for coins and spends the items already held. A purchase looks the id up
 * in a fixed table, checks the coins, changes the Store record, saves it and only then emits its
 * signals, so a listener reads the finished state. Nothing is cached here.
 */
#include "services/economy.h"

#include "services/masal.h"
#include "record/store.h"

namespace {

// The pointer aims into the static list, so callers must not free it; nullptr means an unknown id.
const ItemInfo *find_item(const QString &id)
{
    for (const ItemInfo &item : Economy::ITEMS) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

const FrameInfo *find_frame(const QString &id)
{
    for (const FrameInfo &frame : Economy::FRAMES) {
        if (frame.id == id)
            return &frame;
    }
    return nullptr;
}

} // namespace

const QList<ItemInfo> Economy::ITEMS{
    {QStringLiteral("hint"), 1200, 12},
    {QStringLiteral("shield"), 2500, 10},
    {QStringLiteral("key"), 4000, 10},
    {QStringLiteral("reroll"), 1500, 10},
};

const QList<FrameInfo> Economy::FRAMES{
    {QStringLiteral("classic"), 0, QStringLiteral("f2c230")},
    {QStringLiteral("turquoise"), 6000, QStringLiteral("3fb8b0")},
    {QStringLiteral("rosewater"), 6000, QStringLiteral("e08aa8")},
    {QStringLiteral("lapis"), 9000, QStringLiteral("6f8cf0")},
};

Economy::Economy(Store *store, Masal *masal, QObject *parent) : QObject(parent), _store(store), _masal(masal)
{
}

int Economy::item_cost(const QString &id)
{
    // An unknown id also gives 0, so a cost of 0 does not prove that the item exists.
    const ItemInfo *item = find_item(id);
    return item == nullptr ? 0 : item->cost;
}

int Economy::count(const QString &id) const
{
    return _store->inventory.value(id, 0);
}

bool Economy::can_afford(int cost) const
{
    return _store->coins >= cost;
}

bool Economy::buy_item(const QString &id)
{
    const ItemInfo *item = find_item(id);
    if (item == nullptr || !can_afford(item->cost))
        return false;
    _store->coins -= item->cost;
    // Adds a whole pack: with 3 hints and 1200 coins, buying hint leaves 15 hints and 0 coins.
    _store->inventory[id] = count(id) + item->pack;
    _store->save();
    emit inventory_changed();
    emit purchased(id);
    return true;
}

bool Economy::use_item(const QString &id)
{
    const int held = count(id);
    if (held <= 0)
        return false;
    // An entry that reaches 0 stays in the inventory, where count() reads it like a missing one.
    _store->inventory[id] = held - 1;
    _store->save();
    emit inventory_changed();
    return true;
}

bool Economy::buy_frame(const QString &id)
{
    const FrameInfo *frame = find_frame(id);
    if (frame == nullptr || _store->frames_owned.contains(id) || !can_afford(frame->cost))
        return false;
    _store->coins -= frame->cost;
    _store->frames_owned.append(id);
    _store->frame_active = id;
    _store->save();
    emit purchased(id);
    return true;
}

QString Economy::frame_color() const
{
    const FrameInfo *frame = find_frame(_store->frame_active);
    // An active id outside the table falls back to the first frame, so FRAMES must not be empty.
    return frame == nullptr ? FRAMES.first().color : frame->color;
}

Level Economy::use_key()
{
    if (count(QStringLiteral("key")) <= 0)
        return {};
    // The level is granted before the key is spent, so with nothing left to collect the player
    // keeps the key.
    const Level level = _masal->grant_milestone();
    if (level.is_empty())
        return {};
    use_item(QStringLiteral("key"));
    return level;
}

bool Economy::key_is_useful() const
{
    return _masal->has_uncollected();
}
