/*
 * Offers goods on three tabs and carries out the presses that buy or select them. The constructor
 * only picks the tab from the data record; start() must follow, as it connects the signals and
 * does the first relayout(). relayout() empties all tab content, builds the open tab alone and
 * drops the current toast, so code that wants a message calls show_toast() after it. Items and
 * frames are bought through Economy, themes through Store, and coin products through IAP, whose
 * result arrives later by signal. The same data record holds the screen to go back to.
 */
#include "shop_model.h"

#include "side_colours.h"

#include "online/account.h"
#include "services/economy.h"
#include "base/i18n.h"
#include "online/iap.h"
#include "services.h"
#include "sound/sfx.h"
#include "record/store.h"
#include "look/ui_kit.h"

#include <algorithm>

namespace {

// The accepted tab names, in display order. relayout() pairs them by index with its own list of
// text keys.
const QString TABS[] = {QStringLiteral("items"), QStringLiteral("themes"), QStringLiteral("coins")};

} // namespace

ShopModel::ShopModel(Services *services, ScreenNav nav, const QVariantMap &data, QObject *parent)
    : QObject(parent), _s(services), _nav(std::move(nav)), _data(data)
{
    // A missing or unknown tab name leaves _tab at its initial value.
    const QString tab = _data.value(QStringLiteral("tab")).toString();
    if (std::find(std::begin(TABS), std::end(TABS), tab) != std::end(TABS))
        _tab = tab;
}

void ShopModel::start()
{
    // Meant to run once: a second start() would connect again, and each signal would then call its
    // slot twice.
    connect(_s->economy(), &Economy::inventory_changed, this, &ShopModel::relayout);
    connect(_s->iap(), &IAP::purchase_finished, this, &ShopModel::on_purchase_finished);
    relayout();
    // Comes after relayout(), which would wipe the toast. If both flags are set, only the hints
    // message is shown.
    if (_data.value(QStringLiteral("no_hints")).toBool())
        show_toast(QStringLiteral("no_hints"), true);
    else if (_data.value(QStringLiteral("no_swaps")).toBool())
        show_toast(QStringLiteral("no_swaps"), true);
}

void ShopModel::relayout()
{
    const Store &store = *_s->store();
    const I18n &i18n = *_s->i18n();

    _title = i18n.t(QStringLiteral("shop"));
    _balance_text = i18n.digits(store.coins);
    _supporter_text = store.supporter_level > 0
                          ? i18n.format(QStringLiteral("supporter_badge"), i18n.digits(store.supporter_level))
                          : QString();
    _tabs.clear();
    static const char *const TAB_KEYS[] = {"tab_items", "tab_themes", "tab_coins"};
    // TABS, TAB_KEYS and the count of 3 belong together; a new tab has to change all of them, and
    // the choice of builder below.
    for (int i = 0; i < 3; ++i) {
        _tabs.append(QVariantMap{
            {QStringLiteral("id"), TABS[i]},
            {QStringLiteral("text"), i18n.t(QLatin1String(TAB_KEYS[i]))},
            {QStringLiteral("open"), TABS[i] == _tab},
        });
    }

    // Content of every tab is cleared, not just that of the open one, so that products or a
    // warning do not linger after leaving the coins tab.
    _rows.clear();
    _items_hint.clear();
    _warning.clear();
    _account_button.clear();
    _products.clear();
    _iap_note.clear();
    // Any value other than "items" or "themes" ends up at the coins.
    if (_tab == QLatin1String("items"))
        build_items();
    else if (_tab == QLatin1String("themes"))
        build_looks();
    else
        build_coins();
    _back_text = QStringLiteral("↩ ") + i18n.t(QStringLiteral("back"));

    // Remembered before clearing, so that toast_changed() fires only if a message was really
    // removed.
    const bool had_toast = !_toast_text.isEmpty();
    _toast_text.clear();
    _toast_color.clear();
    emit changed();
    if (had_toast)
        emit toast_changed();
}

void ShopModel::build_items()
{
    const I18n &i18n = *_s->i18n();
    const Economy &economy = *_s->economy();
    UI &ui = *_s->ui();
    for (const ItemInfo &item : Economy::ITEMS) {
        // The key is offered only while the economy finds it useful; other items are listed
        // regardless.
        if (item.id == QLatin1String("key") && !economy.key_is_useful())
            continue;
        // One stem gives three texts: for the id "key" they are "item_key", "item_key_icon" and
        // "item_key_desc". The icon's name is thus itself a translation entry, and it is blanked
        // if the UI kit has no such icon.
        const QString key = QStringLiteral("item_") + item.id;
        const QString icon = i18n.t(key + QStringLiteral("_icon"));
        const int held = economy.count(item.id);
        // Sets both the colour and the enabled state. It is only for display: press_item() goes by
        // the result of buy_item().
        const bool affordable = economy.can_afford(item.cost);
        _rows.append(QVariantMap{
            {QStringLiteral("kind"), QStringLiteral("item")},
            {QStringLiteral("id"), item.id},
            {QStringLiteral("icon"), ui.has_icon(icon) ? icon : QString()},
            {QStringLiteral("name"), i18n.t(key)},
            {QStringLiteral("desc"), i18n.t(key + QStringLiteral("_desc"))},
            {QStringLiteral("owned"), held > 0 ? i18n.format(QStringLiteral("owned"), i18n.digits(held)) : QString()},
            {QStringLiteral("button_text"),
             I18n::fill(QStringLiteral("%s %s"), {i18n.t(QStringLiteral("buy")), i18n.digits(item.cost)})},
            {QStringLiteral("button_color"), affordable ? SideColours::PURPLE : SideColours::GREY},
            {QStringLiteral("enabled"), affordable},
        });
    }
    _items_hint = i18n.t(QStringLiteral("items_hint"));
}

// Builds one row for a theme or a frame. The name is looked up per id, as kind, underscore and id,
// while the description is shared by the whole kind.
QVariantMap ShopModel::look_row(const QString &kind, const QString &id, const QString &icon, bool in_use,
                                bool owned, int cost) const
{
    const I18n &i18n = *_s->i18n();
    QString text;
    QString color;
    // The order of the tests matters: a look in use is shown as active even if it is not in the
    // owned list, and the price appears only when neither applies.
    if (in_use) {
        text = i18n.t(QStringLiteral("active"));
        color = SideColours::SWITCH_ON;
    } else if (owned) {
        text = i18n.t(QStringLiteral("select"));
        color = _s->ui()->accent();
    } else {
        text = I18n::fill(QStringLiteral("%s %s"), {i18n.t(QStringLiteral("buy")), i18n.digits(cost)});
        color = SideColours::PURPLE;
    }
    // The balance matters only for looks still to be bought; owned ones stay enabled with no coins
    // at all. Unlike an item, a look that costs too much keeps its purple button and is merely
    // disabled.
    return QVariantMap{
        {QStringLiteral("kind"), kind},
        {QStringLiteral("id"), id},
        {QStringLiteral("icon"), _s->ui()->has_icon(icon) ? icon : QString()},
        {QStringLiteral("name"), i18n.t(kind + u'_' + id)},
        {QStringLiteral("desc"), i18n.t(kind + QStringLiteral("_desc"))},
        {QStringLiteral("owned"), QString()},
        {QStringLiteral("button_text"), text},
        {QStringLiteral("button_color"), color},
        {QStringLiteral("enabled"), in_use || owned || _s->economy()->can_afford(cost)},
    };
}

void ShopModel::build_looks()
{
    const Store &store = *_s->store();
    // Themes come first, then frames, all in the same _rows; the kind in each row tells them
    // apart.
    for (const QString &id : Store::THEME_IDS) {
        _rows.append(look_row(QStringLiteral("theme"), id, QStringLiteral("shop"), store.theme_active == id,
                              store.themes_owned.contains(id), Store::THEME_COST.value(id)));
    }
    for (const FrameInfo &frame : Economy::FRAMES) {
        _rows.append(look_row(QStringLiteral("frame"), frame.id, QStringLiteral("frame"),
                              store.frame_active == frame.id, store.frames_owned.contains(frame.id), frame.cost));
    }
}

void ShopModel::build_coins()
{
    const I18n &i18n = *_s->i18n();
    const IAP &iap = *_s->iap();
    const Account &account = *_s->account();

    // An empty reason means purchases are possible. Otherwise it is a code that completes the key
    // "iap_" for the second warning line, and the products stay listed but disabled.
    const QString reason = iap.unavailable_reason();
    if (!reason.isEmpty())
        _warning = {i18n.t(QStringLiteral("iap_unavailable")), i18n.t(QStringLiteral("iap_") + reason)};

    // Being signed out does not disable the products; press_product() leads to the account screen
    // instead.
    const bool signed_in = account.signed_in();
    _account_button = QVariantMap{
        {QStringLiteral("text"), signed_in ? i18n.format(QStringLiteral("signed_in_as"), account.email())
                                           : i18n.t(QStringLiteral("account_needed_to_buy"))},
        {QStringLiteral("signed_in"), signed_in},
        {QStringLiteral("color"), signed_in ? SideColours::DARK_GREEN : SideColours::GREY},
        {QStringLiteral("icon_color"), signed_in ? SideColours::MINT : SideColours::GOLD},
    };

    // PRODUCT_ORDER gives the sequence and PRODUCTS the contents. An id without an entry is
    // skipped before the lookup below relies on it.
    for (const QString &id : IAP::PRODUCT_ORDER) {
        if (!IAP::PRODUCTS.contains(id))
            continue;
        const Product &product = IAP::PRODUCTS[id];
        const bool supporter = product.supporter > 0;
        // Supporter wins over the tag: a supporter product tagged "best" is pink, not amber. Any
        // other tag keeps the gold accent but still gets the lighter look and a ribbon.
        const QString accent = supporter                            ? SideColours::PINK
                               : product.tag == QLatin1String("best") ? SideColours::AMBER
                                                                      : SideColours::GOLD;
        // May be empty, in which case the button shows a general text in place of the price; this
        // alone does not disable it.
        const QString price = iap.price(id);
        _products.append(QVariantMap{
            {QStringLiteral("id"), id},
            {QStringLiteral("supporter"), supporter},
            {QStringLiteral("accent"), accent},
            {QStringLiteral("lighter"), !product.tag.isEmpty()},
            {QStringLiteral("ribbon"), product.tag.isEmpty() ? QString() : i18n.t(QStringLiteral("tag_") + product.tag)},
            {QStringLiteral("price_text"), price.isEmpty() ? i18n.t(QStringLiteral("buy_now")) : price},
            {QStringLiteral("enabled"), reason.isEmpty()},
            {QStringLiteral("icon"), supporter ? QStringLiteral("heart") : QStringLiteral("coin")},
            {QStringLiteral("name"), i18n.t(QStringLiteral("sku_") + id)},
            {QStringLiteral("amount"), i18n.format(QStringLiteral("coins_amount"), i18n.digits(product.coins))},
            {QStringLiteral("bonus"), product.bonus > 0
                                          ? i18n.format(QStringLiteral("bonus_badge"), i18n.digits(product.bonus))
                                          : QString()},
        });
    }
    _iap_note = i18n.t(QStringLiteral("iap_note"));
}

// Replaces whatever toast is showing and emits only toast_changed(), so the lists are not read
// again for a message.
void ShopModel::show_toast(const QString &key, bool failure)
{
    _toast_text = _s->i18n()->t(key);
    _toast_color = failure ? SideColours::RED : SideColours::GOLD;
    emit toast_changed();
}

void ShopModel::toast_expired()
{
    // relayout() may have removed the toast already; a late call then emits nothing.
    if (_toast_text.isEmpty())
        return;
    _toast_text.clear();
    _toast_color.clear();
    emit toast_changed();
}

void ShopModel::press_tab(const QString &tab)
{
    // Checked against TABS because relayout() would treat an unknown name as the coins tab.
    if (std::find(std::begin(TABS), std::end(TABS), tab) == std::end(TABS))
        return;
    _tab = tab;
    _s->sfx()->play(QStringLiteral("ui"));
    relayout();
}

void ShopModel::press_item(const QString &id)
{
    // Unknown ids are dropped first, so that a refusal by buy_item() can be reported as a lack of
    // coins.
    const bool known = std::any_of(Economy::ITEMS.begin(), Economy::ITEMS.end(),
                                   [&](const ItemInfo &item) { return item.id == id; });
    if (!known)
        return;
    if (!_s->economy()->buy_item(id)) {
        show_toast(QStringLiteral("not_enough"), true);
        return;
    }
    _s->sfx()->play(QStringLiteral("coin"));
    // Refreshes the balance, the held counts and what is still affordable. The toast has to come
    // second, since relayout() clears it.
    relayout();
    show_toast(QStringLiteral("bought"), false);
}

void ShopModel::press_theme(const QString &id)
{
    Store &store = *_s->store();
    // Pressing the theme already in use does nothing, not even a sound.
    if (!Store::THEME_IDS.contains(id) || store.theme_active == id)
        return;
    // An owned theme is only switched to and saved here. In the purchase branch nothing is
    // assigned or saved by this method; that is left to buy_theme().
    if (store.themes_owned.contains(id)) {
        store.theme_active = id;
        store.save();
        _s->sfx()->play(QStringLiteral("ui"));
    } else if (store.buy_theme(id)) {
        _s->sfx()->play(QStringLiteral("coin"));
    } else {
        show_toast(QStringLiteral("not_enough"), true);
        return;
    }
    // Reached after a switch or a purchase, not after a refusal. The background is repainted
    // before the rows are rebuilt, because look_row() reads the accent colour anew for its select
    // buttons.
    _nav.repaint();
    relayout();
}

void ShopModel::press_frame(const QString &id)
{
    Store &store = *_s->store();
    const bool known = std::any_of(Economy::FRAMES.begin(), Economy::FRAMES.end(),
                                   [&](const FrameInfo &frame) { return frame.id == id; });
    // As with themes, an unknown frame or the one in use is ignored.
    if (!known || store.frame_active == id)
        return;
    // Follows the same three ways as press_theme(), except that the purchase goes through the
    // economy and no repaint of the background is requested.
    if (store.frames_owned.contains(id)) {
        store.frame_active = id;
        store.save();
        _s->sfx()->play(QStringLiteral("ui"));
    } else if (_s->economy()->buy_frame(id)) {
        _s->sfx()->play(QStringLiteral("coin"));
    } else {
        show_toast(QStringLiteral("not_enough"), true);
        return;
    }
    relayout();
}

void ShopModel::press_account()
{
    // The account returns to this shop on its coins tab, with the same way back.
    QVariantMap again = _data;
    // Without removing these flags, start() would show the "no hints" or "no swaps" message again
    // on return. The copy leaves _data itself untouched.
    again.remove(QStringLiteral("no_hints"));
    again.remove(QStringLiteral("no_swaps"));
    again.insert(QStringLiteral("tab"), QStringLiteral("coins"));
    // "then" names the screen to open afterwards and "shop_data" is the record meant for it.
    _nav.show(QStringLiteral("account"), {{QStringLiteral("then"), QStringLiteral("shop")},
                                          {QStringLiteral("shop_data"), again}});
}

void ShopModel::press_product(const QString &id)
{
    // Availability is tested before the sign-in, so nobody is sent to the account screen for a
    // purchase that cannot be made.
    if (!_s->iap()->unavailable_reason().isEmpty()) {
        show_toast(QStringLiteral("iap_unavailable"), true);
        return;
    }
    if (!_s->account()->signed_in()) {
        press_account();
        return;
    }
    // Nothing is shown yet; the outcome comes through on_purchase_finished().
    _s->iap()->purchase(id);
}

// The product id and the last argument are ignored. The rows are rebuilt on failure too, and the
// toast follows the rebuild so that it survives.
void ShopModel::on_purchase_finished(const QString &, bool ok, const QString &)
{
    relayout();
    if (ok)
        show_toast(QStringLiteral("bought"), false);
    else
        show_toast(QStringLiteral("purchase_failed"), true);
}

void ShopModel::press_back()
{
    // An empty "back" means the menu, opened without data. Otherwise the named screen receives its
    // own record from "back_data", or an empty map if there is none.
    const QString back = _data.value(QStringLiteral("back")).toString();
    if (back.isEmpty())
        _nav.show(QStringLiteral("menu"));
    else
        _nav.show(back, _data.value(QStringLiteral("back_data")).toMap());
}

bool ShopModel::on_back()
{
    // False leaves the back action to the caller, so the menu branch of press_back() is not used
    // from here. True says that the shop has already moved to the earlier screen.
    if (_data.value(QStringLiteral("back")).toString().isEmpty())
        return false;
    press_back();
    return true;
}
