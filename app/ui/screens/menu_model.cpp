#include "menu_model.h"

#include "shell/shell.h"

#include "services/character.h"
#include "base/i18n.h"
#include "rules/jalali.h"
#include "services/masal.h"
#include "services/missions.h"
#include "sound/music.h"
#include "record/store.h"

#include <QUrl>

namespace {

// The right-to-left mark.
const QChar RLM(0x200F);

const QString MEDAL_STATES[] = {QStringLiteral("done"), QStringLiteral("current"), QStringLiteral("later")};

// A path from the asset locator as a source a QML Image takes.
QString image_source(const QString &path)
{
    if (path.isEmpty())
        return {};
    if (path.startsWith(u':'))
        return QStringLiteral("qrc") + path;
    return QUrl::fromLocalFile(path).toString();
}

} // namespace

MenuModel::MenuModel(MenuServices services, Shell *shell, QObject *parent)
    : QObject(parent), _s(std::move(services)), _shell(shell)
{
}

void MenuModel::start()
{
    if (_s.missions != nullptr)
        _s.missions->ensure_today();
    if (_s.music != nullptr)
        _s.music->set_intensity(0.0);
    refresh();
    if (_s.fetch_board)
        _s.fetch_board();
}

void MenuModel::refresh()
{
    const Store &store = *_s.store;
    const I18n &i18n = *_s.i18n;

    _rank = _s.last_rank ? _s.last_rank() : 0;
    _today_done = store.masal_last_date == store.today_key();
    _coins_text = i18n.digits(store.coins);
    _streak_text = i18n.digits(store.streak_count);
    _rank_text = _rank > 0 ? i18n.digits(_rank) : QString();

    _portrait = _s.character != nullptr ? image_source(_s.character->portrait(_today_done)) : QString();
    _daily_heading = i18n.t(QStringLiteral("daily"));
    _date_text = Jalali::format_today(store.clock(), i18n, false);
    _mascot_line = _s.character != nullptr ? _s.character->text(_s.character->menu_line()) : QString();
    _call_text = i18n.t(_today_done ? QStringLiteral("daily_best_today") : QStringLiteral("daily_short"));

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
    emit changed();
}

QList<Medal> MenuModel::medals_for(qsizetype campaign_index, qsizetype campaign_size, const I18n &i18n)
{
    QList<Medal> medals;
    for (int k = 0; k < MEDALS; ++k) {
        Medal medal;
        medal.index = campaign_index - 1 + k;
        medal.state = medal.index < campaign_index ? Medal::DONE
                      : medal.index == campaign_index ? Medal::CURRENT
                                                      : Medal::LATER;
        if (medal.index >= 0 && medal.index < campaign_size)
            medal.number = i18n.digits(medal.index + 1);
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
    return {PLAIN.value(control), {}};
}

void MenuModel::press(const QString &control)
{
    const MenuTarget to = target(control);
    if (_shell != nullptr && !to.screen.isEmpty())
        _shell->show_screen(to.screen, to.data);
}
