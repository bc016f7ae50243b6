/*
 * Builds the menu's texts, medals and portrait as one snapshot of the services, and turns presses
 * into screens to open. start brings the missions and music up to date, has refresh fill the
 * fields, then asks for the leaderboard; refresh ends with the one signal that the changing
 * properties share. Getters and target read the snapshot, not the services, so what a control does
 * agrees with what is shown. The static portrait helpers need no model, so the mascot's name and
 * size can be worked out before one exists.
 */
#include "menu_model.h"

#include "shell/shell.h"

#include "services/character.h"
#include "base/i18n.h"
#include "rules/jalali.h"
#include "services/masal.h"
#include "services/missions.h"
#include "sound/music.h"
#include "record/store.h"

#include "kit/picture_provider.h"

#include <algorithm>
#include <cmath>

namespace {

// The right-to-left mark.
const QChar RLM(0x200F);

// Indexed by Medal::State, so the order must stay that of the enum.
const QString MEDAL_STATES[] = {QStringLiteral("done"), QStringLiteral("current"), QStringLiteral("later")};

bool solved_today(const Store &store)
{
    return store.masal_last_date == store.today_key();
}

// The lower bound is applied last, so it wins if the bounds ever cross.
double clamp(double v, double lo, double hi)
{
    return std::max(lo, std::min(hi, v));
}

} // namespace

QString MenuModel::portrait_asset(const Store &store)
{
    // Uses the same test as refresh, so a picture decoded ahead has the name the menu asks for,
    // unless the day's state changes in between.
    return Char::portrait_asset(solved_today(store));
}

QSize MenuModel::portrait_size(const QSizeF &window, double dpr)
{
    // MenuScreen.qml's day card, reduced to the mascot's side.
    const double vw = window.width();
    // For a 400 × 800 window the margin is 18, the card 200 high and the page 364 wide; the pad is
    // 12.8, the button 41.6 and the feet stand at 141.76. Height would allow a side of 219.7, but
    // half the page allows 182, so at a ratio of 2 the size is 364 × 364. The provider matches
    // sizes exactly: if this drifts from the QML, the picture decoded ahead is not used.
    const double vh = window.height();
    const double margin = clamp(vw * 0.045, 12, 32);
    const double card_h = clamp(vh * 0.25, 160, 340);
    const double page_w = std::min(vw - 2 * margin, vh * 0.62);
    const double pad = clamp(vh * 0.016, 10, 24);
    const double button_h = clamp(vh * 0.052, 36, 68);
    const double feet = card_h - pad - button_h - pad * 0.3;
    const double side = std::min((feet + card_h * 0.17) / 0.8, page_w * 0.5);
    // QML rounds the side into the source size, which Qt Quick scales by the ratio.
    const int units = int(std::lround(side));
    return QSize(units, units) * dpr;
}

MenuModel::MenuModel(MenuServices services, Shell *shell, QObject *parent)
    : QObject(parent), _s(std::move(services)), _shell(shell)
{
}

void MenuModel::start()
{
    // Comes before refresh, which counts today's missions.
    if (_s.missions != nullptr)
        _s.missions->ensure_today();
    if (_s.music != nullptr)
        _s.music->set_intensity(0.0);
    refresh();
    // Comes last: refresh has already read the last known rank, and a newer one shows at the next
    // refresh.
    if (_s.fetch_board)
        _s.fetch_board();
}

void MenuModel::refresh()
{
    // Store, I18n and Masal are used without a null check here; the other services are each tested
    // first.
    const Store &store = *_s.store;
    const I18n &i18n = *_s.i18n;

    _rank = _s.last_rank ? _s.last_rank() : 0;
    // Set before the portrait and the call text, which depend on it, and kept for target.
    _today_done = solved_today(store);
    _coins_text = i18n.digits(store.coins);
    _streak_text = i18n.digits(store.streak_count);
    _rank_text = _rank > 0 ? i18n.digits(_rank) : QString();

    // An empty source stands for no mascot: either there is no character service or it has no
    // portrait for this state.
    _portrait = _s.character != nullptr && !_s.character->portrait(_today_done).isEmpty()
                    ? PictureProvider::source(portrait_asset(store))
                    : QString();
    _daily_heading = i18n.t(QStringLiteral("daily"));
    _date_text = Jalali::format_today(store.clock(), i18n, false);
    _mascot_line = _s.character != nullptr ? _s.character->text(_s.character->menu_line()) : QString();
    _call_text = i18n.t(_today_done ? QStringLiteral("daily_best_today") : QStringLiteral("daily_short"));

    // Without a missions service the list is empty and the text counts 0 of 0.
    const QList<Mission> today = _s.missions != nullptr ? _s.missions->list_today() : QList<Mission>();
    const auto done = std::count_if(today.begin(), today.end(), [](const Mission &m) { return m.done; });
    _missions_text = i18n.format(QStringLiteral("tasks_done_count"), i18n.digits(done), i18n.digits(today.size()));

    const qsizetype size = _s.masal->campaign_size();
    _journey_heading = i18n.t(QStringLiteral("play"));
    _medals = medals_for(store.campaign_index, size, i18n);
    _journey_text = I18n::fill(QStringLiteral("%s / %s"), {i18n.digits(store.campaign_index), i18n.digits(size)});
    // Digits alone carry no direction; in Persian the count of levels done reads first, at the right.
    if (i18n.locale() == QLatin1String("fa"))
        _journey_text.prepend(RLM);

    _rush_text = i18n.t(QStringLiteral("rush"));
    _treasury_text = I18n::fill(QStringLiteral("%s (%s)"),
                                {i18n.t(QStringLiteral("masal")), i18n.digits(_s.masal->collected_count())});
    _board_text = i18n.t(QStringLiteral("leaderboard"));
    _shop_text = i18n.t(QStringLiteral("shop"));
    _records_text = i18n.t(QStringLiteral("records"));
    // Emitted once every field is set, so bindings never read a half-built menu.
    emit changed();
}

QList<Medal> MenuModel::medals_for(qsizetype campaign_index, qsizetype campaign_size, const I18n &i18n)
{
    QList<Medal> medals;
    for (int k = 0; k < MEDALS; ++k) {
        Medal medal;
        // The strip starts one level behind the position: at campaign_index 7 the indexes run from
        // 6 to 10, with 6 done, 7 current and the rest later, numbered 7 to 11.
        medal.index = campaign_index - 1 + k;
        medal.state = medal.index < campaign_index ? Medal::DONE
                      : medal.index == campaign_index ? Medal::CURRENT
                                                      : Medal::LATER;
        // At position 0 the first medal has index -1, and near the end the last ones pass the
        // catalogue; these keep their state but get no number.
        if (medal.index >= 0 && medal.index < campaign_size)
            medal.number = i18n.digits(medal.index + 1);
        // Index 99 is level 100, the first with three digits.
        medal.small = medal.index >= 99;
        medals.append(medal);
    }
    return medals;
}

QVariantList MenuModel::medal_list() const
{
    QVariantList list;
    for (const Medal &medal : _medals) {
        list.append(QVariantMap{
            {QStringLiteral("number"), medal.number},
            {QStringLiteral("state"), MEDAL_STATES[medal.state]},
            {QStringLiteral("small"), medal.small},
        });
    }
    return list;
}

MenuTarget MenuModel::target(const QString &control) const
{
    // Controls that open a screen with no data; some names differ, as "journey" opens "game" and
    // "treasury" opens "masal".
    static const QHash<QString, QString> PLAIN{
        {QStringLiteral("settings"), QStringLiteral("settings")},
        {QStringLiteral("account"), QStringLiteral("account")},
        {QStringLiteral("tasks"), QStringLiteral("tasks")},
        {QStringLiteral("journey"), QStringLiteral("game")},
        {QStringLiteral("treasury"), QStringLiteral("masal")},
        {QStringLiteral("board"), QStringLiteral("board")},
        {QStringLiteral("shop"), QStringLiteral("shop")},
        {QStringLiteral("records"), QStringLiteral("records")},
    };
    if (control == QLatin1String("call")) {
        // The button leads where its face says, even past midnight.
        if (_today_done)
            return {QStringLiteral("masal"), {{QStringLiteral("show_today"), true}}};
        return {QStringLiteral("game"), {{QStringLiteral("daily"), true}}};
    }
    if (control == QLatin1String("rush"))
        return {QStringLiteral("game"), {{QStringLiteral("rush"), true}}};
    // An unknown control gives an empty screen name, which press ignores.
    return {PLAIN.value(control), {}};
}

void MenuModel::press(const QString &control)
{
    const MenuTarget to = target(control);
    if (_shell != nullptr && !to.screen.isEmpty())
        _shell->show_screen(to.screen, to.data);
}
