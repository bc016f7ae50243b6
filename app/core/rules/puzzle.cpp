/*
 * Plays one level as a small state machine. start() gathers the targets and deals the first wheel;
 * submit() and hint() both record a solved target through mark_solved(), then let advance_rounds()
 * deal the next wheel or end the level. Solved and bonus words are each kept twice, as a list for
 * the order and a set for lookup, and the two must change together. Progress is judged by the
 * solved set, which lets restore() work out the round from the saved words.
 */
#include "rules/puzzle.h"

#include "rules/text_units.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QVarLengthArray>

#include <algorithm>

Puzzle::Puzzle(Level level, const WordSet *words, std::int64_t seed) : _words(words)
{
    if (!level.is_empty())
        start(std::move(level), seed);
}

void Puzzle::start(Level level, std::int64_t seed)
{
    _level = std::move(level);
    _round_idx = 0;
    _solved.clear();
    _solved_set.clear();
    _bonus_found.clear();
    _bonus_set.clear();
    _revealed.clear();
    _hints_used = 0;
    _done = false;
    _all_targets.clear();
    // Targets of later rounds are included, so one that the present wheel can already spell counts
    // early.
    for (const Round &round : _level.rounds) {
        for (const QString &t : round.targets)
            _all_targets.insert(t);
    }
    _rng = Rng::seeded_or_random(seed);
    deal();
}

Round Puzzle::current_round() const
{
    if (_round_idx >= 0 && _round_idx < _level.rounds.size())
        return _level.rounds[_round_idx];
    return {};
}

void Puzzle::deal()
{
    _wheel_order.clear();
    _wheel_counts.clear();
    // Past the last round the wheel stays empty; this also covers a level without rounds.
    if (_round_idx >= _level.rounds.size())
        return;
    _wheel_order = _level.rounds[_round_idx].wheel;
    _rng.shuffle(_wheel_order);
    for (const QString &entry : std::as_const(_wheel_order)) {
        char32_t letter = 0;
        if (!text_units::single_code_point(entry, &letter))
            continue;
        auto it = std::find_if(_wheel_counts.begin(), _wheel_counts.end(),
                               [letter](const auto &p) { return p.first == letter; });
        if (it == _wheel_counts.end())
            _wheel_counts.append({letter, 1});
        else
            ++it->second;
    }
}

void Puzzle::shuffle_wheel()
{
    _rng.shuffle(_wheel_order);
}

// Spends letters from a copy of the wheel's counts, so a letter can be used as often as it was
// dealt: with a, b, b on the wheel "bab" passes and "aab" fails at its second a. An empty word
// passes here; submit() refuses it by its length.
bool Puzzle::composable(QStringView word) const
{
    // A wheel holds a dozen letters or so: a flat list on the stack beats any map.
    QVarLengthArray<int, 32> left(_wheel_counts.size());
    for (qsizetype k = 0; k < _wheel_counts.size(); ++k)
        left[k] = _wheel_counts[k].second;
    // The loop head has no step because code_point_at() moves i past the code point it reads.
    for (qsizetype i = 0; i < word.size();) {
        const char32_t c = text_units::code_point_at(word, i);
        qsizetype k = 0;
        while (k < _wheel_counts.size() && _wheel_counts[k].first != c)
            ++k;
        if (k == _wheel_counts.size() || left[k] == 0)
            return false;
        --left[k];
    }
    return true;
}

QString Puzzle::kind_name(Hit kind)
{
    switch (kind) {
    case HIT_TARGET:
        return QStringLiteral("target");
    case HIT_BONUS:
        return QStringLiteral("bonus");
    case HIT_DUP:
        return QStringLiteral("dup");
    case HIT_INVALID:
        break;
    }
    return QStringLiteral("invalid");
}

int Puzzle::bonus_coins(QStringView word)
{
    return 25 * int(text_units::code_point_count(word));
}

// idx must be a valid round index, which the callers check first. A round without targets counts
// as complete.
bool Puzzle::round_complete(int idx) const
{
    const QStringList &targets = _level.rounds[idx].targets;
    return std::all_of(targets.begin(), targets.end(), [this](const QString &t) { return _solved_set.contains(t); });
}

void Puzzle::mark_solved(const QString &word)
{
    if (_solved_set.contains(word))
        return;
    _solved_set.insert(word);
    _solved.append(word);
}

// Must run after mark_solved(), as it judges by the solved set. The word just found may belong to
// a later round; the present round is then still open and nothing moves.
void Puzzle::advance_rounds(SubmitResult &result)
{
    if (_round_idx < _level.rounds.size() && !round_complete(_round_idx))
        return;
    result.round_done = true;
    // Rounds whose targets were all found early on another wheel are never dealt.
    while (_round_idx < _level.rounds.size() && round_complete(_round_idx))
        ++_round_idx;
    if (_round_idx >= _level.rounds.size()) {
        _done = true;
        result.level_done = true;
    } else {
        deal();
    }
}

Puzzle::SubmitResult Puzzle::submit(const QString &word)
{
    SubmitResult result;
    result.word = word;
    if (_done || text_units::code_point_count(word) < 2 || !composable(word))
        return result;
    // Targets are looked up before the word set, so a target that is also in the set is not paid
    // as a bonus.
    if (_all_targets.contains(word)) {
        if (_solved_set.contains(word)) {
            result.kind = HIT_DUP;
            return result;
        }
        mark_solved(word);
        result.kind = HIT_TARGET;
        advance_rounds(result);
        return result;
    }
    if (_words && _words->contains(word)) {
        if (_bonus_set.contains(word)) {
            result.kind = HIT_DUP;
            return result;
        }
        _bonus_set.insert(word);
        _bonus_found.append(word);
        result.kind = HIT_BONUS;
        result.coins = bonus_coins(word);
    }
    return result;
}

QString Puzzle::next_target() const
{
    if (_done || _round_idx >= _level.rounds.size())
        return {};
    for (const QString &t : _level.rounds[_round_idx].targets) {
        if (!_solved_set.contains(t))
            return t;
    }
    return {};
}

QString Puzzle::hint()
{
    const QString word = next_target();
    if (word.isEmpty())
        return {};
    ++_hints_used;
    int &count = _revealed[word];
    ++count;
    const int length = int(text_units::code_point_count(word));
    // The hint that would leave one letter hidden gives the whole word. With five letters, the
    // first three hints show 1, 2 and 3; the fourth reaches 4 = 5 - 1, so the count jumps to 5 and
    // the word is solved. A two-letter word falls to its first hint.
    if (count >= length - 1) {
        count = length;
        mark_solved(word);
        // The result is dropped, so a caller learns that a hint ended the round or level from
        // round_idx() and done().
        SubmitResult ignored;
        advance_rounds(ignored);
    }
    return word;
}

QStringList Puzzle::pieces(QStringView text)
{
    QStringList out;
    for (QStringView piece : text.split(u' '))
        out.append(piece.toString());
    return out;
}

QStringList Puzzle::sub_words(QStringView piece)
{
    QString spaced = piece.toString();
    for (QChar &c : spaced) {
        if (c == ZWNJ || PUNCT.contains(c))
            c = u' ';
    }
    return spaced.split(u' ', Qt::SkipEmptyParts);
}

QList<Puzzle::DisplayToken> Puzzle::display_tokens() const
{
    QList<DisplayToken> tokens;
    for (const QString &piece : pieces(_level.text)) {
        DisplayToken token;
        token.tok = piece;
        for (const QString &sub : sub_words(piece)) {
            if (!_all_targets.contains(sub))
                continue;
            token.subs.append(sub);
            // Solved sub-words add no reveal entry, though _revealed still holds their counts. One
            // unsolved target is enough to make the whole token unsolved.
            if (_solved_set.contains(sub))
                continue;
            token.solved = false;
            const auto it = _revealed.constFind(sub);
            if (it != _revealed.constEnd())
                token.reveal.insert(sub, it.value());
        }
        token.target = !token.subs.isEmpty();
        tokens.append(token);
    }
    return tokens;
}

QJsonObject Puzzle::snapshot() const
{
    QJsonObject revealed;
    for (auto it = _revealed.constBegin(); it != _revealed.constEnd(); ++it)
        revealed.insert(it.key(), it.value());
    return {
        {"id", _level.id},
        {"round", _round_idx},
        {"solved", QJsonArray::fromStringList(_solved)},
        {"bonus", QJsonArray::fromStringList(_bonus_found)},
        {"revealed", revealed},
        {"hints", _hints_used},
        {"done", _done},
    };
}

// Needs the level to be started already: _all_targets, which filters the saved words, is filled by
// start() and not touched here.
void Puzzle::restore(const QJsonObject &snapshot)
{
    _round_idx = 0;
    _solved.clear();
    _solved_set.clear();
    _bonus_found.clear();
    _bonus_set.clear();
    _revealed.clear();

    for (const QJsonValue &v : snapshot.value("solved").toArray()) {
        const QString word = v.toString();
        if (_all_targets.contains(word))
            mark_solved(word);
    }
    for (const QJsonValue &v : snapshot.value("bonus").toArray()) {
        const QString word = v.toString();
        // Bonus words are checked for being empty or repeated, not against the word set, so a word
        // found earlier stays found.
        if (!word.isEmpty() && !_bonus_set.contains(word)) {
            _bonus_set.insert(word);
            _bonus_found.append(word);
        }
    }
    const QJsonObject revealed = snapshot.value("revealed").toObject();
    for (auto it = revealed.constBegin(); it != revealed.constEnd(); ++it) {
        if (!_all_targets.contains(it.key()) || !it.value().isDouble())
            continue;
        const int length = int(text_units::code_point_count(it.key()));
        // Keeps the count within the word: for five letters a stored 9 becomes 5 and -1 becomes 0.
        _revealed.insert(it.key(), std::clamp(it.value().toInt(), 0, length));
    }
    _hints_used = std::max(0, snapshot.value("hints").toInt(0));

    // Whether the level is done follows from what is solved, not from the stored flag.
    while (_round_idx < _level.rounds.size() && round_complete(_round_idx))
        ++_round_idx;
    _done = _round_idx >= _level.rounds.size();
    if (!_done)
        deal();
}
