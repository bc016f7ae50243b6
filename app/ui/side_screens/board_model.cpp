/*
 * Turns the online client's state and replies into the tabs, status line and rows that the
 * leaderboard view binds to. start() and each tab press rebuild the texts and request the board;
 * the answer arrives in on_board_result, is kept in _result, and build_rows() makes the rows from
 * it. Keeping the result lets relayout() rebuild the rows without another request. A nickname
 * claim takes a similar path, and its success rebuilds the screen and fetches the board again. The
 * helpers refresh_status() and build_rows() change fields without a signal, so their callers emit
 * changed() afterwards.
 */
#include "board_model.h"

#include <algorithm>

#include "side_colours.h"

#include "base/i18n.h"
#include "online/online.h"
#include "services.h"
#include "sound/sfx.h"
#include "record/store.h"
#include "look/ui_kit.h"

#include <QJsonArray>

namespace {

const QString MUTED_BLUE = QStringLiteral("#4a5677");

} // namespace

BoardModel::BoardModel(Services *services, ScreenNav nav, QObject *parent)
    : QObject(parent), _s(services), _nav(std::move(nav))
{
}

void BoardModel::start()
{
    // Connected before the fetch, so an answer that comes at once is not missed. The relayout in
    // between shows the tabs and texts while no rows exist yet.
    connect(_s->online(), &Online::board_result, this, &BoardModel::on_board_result);
    connect(_s->online(), &Online::nickname_result, this, &BoardModel::on_nickname_result);
    relayout();
    _s->online()->fetch_board(_mode, Online::BOARD_LIMIT);
}

int BoardModel::nickname_max() const
{
    return Online::NICKNAME_MAX;
}

// Takes plain values instead of the services, so the line depends on its arguments alone. With a
// state that is neither unknown nor offline, 2 queued scores and rank 5, it gives two pieces: the
// pending upload with 2, then the rank with 5.
QStringList BoardModel::status_pieces(int net_state, int queued, int last_rank, bool has_nickname, const I18n &i18n)
{
    QStringList pieces;
    if (net_state == int(Online::Net::UNKNOWN))
        pieces.append(i18n.t(QStringLiteral("checking_note")));
    else if (net_state == int(Online::Net::OFFLINE))
        pieces.append(i18n.t(QStringLiteral("offline_note")));
    if (queued > 0)
        pieces.append(i18n.format(QStringLiteral("pending_upload"), i18n.digits(queued)));
    // A rank of 0 or less means there is no place to show. The unranked note then needs a
    // nickname; without one, no piece is added.
    if (last_rank > 0)
        pieces.append(i18n.format(QStringLiteral("your_rank"), i18n.digits(last_rank)));
    else if (has_nickname)
        pieces.append(i18n.t(QStringLiteral("unranked")));
    return pieces;
}

QString BoardModel::row_text(int rank, const QString &nickname, int score, const I18n &i18n)
{
    static const QString MEDALS[] = {QStringLiteral("🥇"), QStringLiteral("🥈"), QStringLiteral("🥉")};
    return row_place(rank, i18n) + QStringLiteral("   ") + I18n::isolate(nickname) + QStringLiteral("        ")
        + i18n.digits(score);
}

QString BoardModel::row_place(int rank, const I18n &i18n)
{
    static const QString MEDALS[] = {QStringLiteral("🥇"), QStringLiteral("🥈"), QStringLiteral("🥉")};
    // Rank 1 takes MEDALS[0] and rank 3 takes MEDALS[2]; rank 4 is written in digits. The lower
    // bound matters because an entry without a rank arrives here as 0, which would index before
    // the array.
    return rank >= 1 && rank <= 3 ? MEDALS[rank - 1] : i18n.digits(rank);
}

void BoardModel::refresh_status()
{
    const Online &online = *_s->online();
    _status_text = status_pieces(int(online.state()), int(_s->store()->pending_scores.size()), online.last_rank(),
                                 online.has_nickname(), *_s->i18n())
                       .join(SEPARATOR);
}

void BoardModel::relayout()
{
    const I18n &i18n = *_s->i18n();
    const Online &online = *_s->online();
    const QString accent = _s->ui()->accent();

    // Read before build_rows() runs below, since the rows are marked as the player's own by
    // comparing with this name.
    _nickname = online.has_nickname() ? online.nickname() : QString();
    _title = QStringLiteral("🌍 ") + i18n.t(QStringLiteral("leaderboard"));
    _tabs.clear();
    // Each pair is the mode's name and the key of its tab text. They differ for daily, whose tab
    // uses the key "daily_short".
    const QString modes[][2] = {{QStringLiteral("rush"), QStringLiteral("rush")},
                                {QStringLiteral("daily"), QStringLiteral("daily_short")}};
    for (const auto &m : modes) {
        const bool selected = m[0] == _mode;
        _tabs.append(QVariantMap{
            {QStringLiteral("mode"), m[0]},
            {QStringLiteral("text"), i18n.t(m[1])},
            {QStringLiteral("selected"), selected},
            {QStringLiteral("color"), selected ? accent : MUTED_BLUE},
        });
    }
    _nickname_hint = i18n.t(QStringLiteral("nickname_hint"));
    _nickname_placeholder = i18n.t(QStringLiteral("nickname"));
    _nickname_button = i18n.t(QStringLiteral("nickname_set"));
    _name_line = _nickname.isEmpty() ? QString() : QStringLiteral("👤 ") + _nickname;
    refresh_status();
    // A relayout (a window size change) keeps the rows of the last result.
    build_rows();
    _back_text = QStringLiteral("↩ ") + i18n.t(QStringLiteral("back"));
    emit changed();
}

void BoardModel::press_mode(const QString &mode)
{
    // The name comes from the view, so an unknown one is ignored before it can reach _mode and the
    // fetch.
    if (mode != QLatin1String("rush") && mode != QLatin1String("daily"))
        return;
    _mode = mode;
    _s->sfx()->play(QStringLiteral("ui"));
    // The other board's rows come with its own result.
    _result.reset();
    // With the result cleared, this leaves both the rows and the list note empty until the new
    // answer arrives. Pressing the tab already open goes the same way and so reloads it.
    relayout();
    _s->online()->fetch_board(_mode, Online::BOARD_LIMIT);
}

void BoardModel::press_nickname(const QString &typed)
{
    // The trimmed text is both checked and sent, so spaces around a name neither fail the check
    // nor reach the server.
    const QString name = typed.trimmed();
    if (!Online::nickname_is_valid(name)) {
        emit toast(_s->i18n()->t(QStringLiteral("nickname_invalid")), SideColours::RED, TOAST_SECONDS);
        return;
    }
    _s->online()->claim_nickname(name);
}

void BoardModel::on_board_result(bool ok, const QJsonObject &reply)
{
    refresh_status();
    // Failures are kept too, so a later relayout shows the same kind of note again.
    _result = Result{ok, reply};
    build_rows();
    emit changed();
}

// Rebuilds the rows and the note from scratch, so calling it repeatedly adds no duplicates. An
// entry is the player's own when its nickname equals the stored one; the check for an empty stored
// name keeps an entry without a nickname from matching a player who has none.
void BoardModel::build_rows()
{
    _rows.clear();
    _list_note.clear();
    // No result yet is different from an empty one: here the list stays blank, without a note.
    if (!_result)
        return;
    const I18n &i18n = *_s->i18n();
    const bool ok = _result->ok;
    // A successful reply whose "top" is absent or not an array also gives an empty array, and so
    // shows the empty-board note.
    const QJsonArray top = ok ? _result->reply.value(QStringLiteral("top")).toArray() : QJsonArray();
    if (top.isEmpty()) {
        if (ok)
            _list_note = i18n.t(QStringLiteral("board_empty"));
        else if (_s->online()->state() == Online::Net::UNKNOWN)
            _list_note = i18n.t(QStringLiteral("checking_note"));
        else
            _list_note = i18n.t(QStringLiteral("offline_note"));
    }
    // The board asks for BOARD_LIMIT rows; a reply with more (a faulty or hostile server) shows no more.
    for (qsizetype i = 0; i < std::min<qsizetype>(top.size(), Online::BOARD_LIMIT); ++i) {
        // Entries of the wrong shape do not stop the list: a value that is not an object becomes
        // an empty one, giving an empty nickname, rank 0 and score 0.
        const QJsonObject entry = top.at(i).toObject();
        const QString nickname = entry.value(QStringLiteral("nickname")).toString();
        const int rank = entry.value(QStringLiteral("rank")).toInt();
        const int score = entry.value(QStringLiteral("score")).toInt();
        // Rank, nickname and score in columns of their own: a nickname in
        // either script cannot swap the others round.
        _rows.append(QVariantMap{
            {QStringLiteral("text"), row_text(rank, nickname, score, i18n)},
            {QStringLiteral("place"), row_place(rank, i18n)},
            {QStringLiteral("name"), I18n::isolate(nickname)},
            {QStringLiteral("score"), i18n.digits(score)},
            {QStringLiteral("own"), !_nickname.isEmpty() && nickname == _nickname},
            {QStringLiteral("rank"), rank},
        });
    }
}

void BoardModel::on_nickname_result(bool ok, const QString &message)
{
    const I18n &i18n = *_s->i18n();
    if (ok) {
        _s->sfx()->play(QStringLiteral("coin"));
        emit toast(i18n.t(QStringLiteral("nickname_saved")), SideColours::GOLD, TOAST_SECONDS);
        // Rereads the nickname, so the name line and the rows already held are updated at once;
        // the fetch then brings the board as the server has it now.
        relayout();
        _s->online()->fetch_board(_mode, Online::BOARD_LIMIT);
        return;
    }
    // Just "taken" and "invalid" have texts of their own; another message, including an empty one,
    // is shown as the offline note.
    const QString key = message == QLatin1String("taken")     ? QStringLiteral("nickname_taken")
                        : message == QLatin1String("invalid") ? QStringLiteral("nickname_invalid")
                                                              : QStringLiteral("offline_note");
    emit toast(i18n.t(key), SideColours::RED, TOAST_SECONDS);
}

void BoardModel::press_back()
{
    _nav.show(QStringLiteral("menu"));
}
