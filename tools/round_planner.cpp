/*
 * Assigns words to rounds by a depth-first search with pruning. RoundPlanner::plan builds one
 * Search per call: its constructor turns each word into letter counts, visit decides word after
 * word, score_leaf keeps the best complete assignment, and run turns that back into lists of
 * words. The recursion shares _groups and _assign and undoes its changes on the way back, so both
 * describe the current partial plan. smallest_wheel works separately, on the letters themselves.
 */
#include "round_planner.h"

#include "rules/text_units.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <array>
#include <tuple>

namespace {

constexpr int MAX_ROUNDS = 4;
constexpr int MAX_LETTER_KINDS = 64;
// The search is exhaustive for every real proverb; the cap only bounds a pathological input.
constexpr long long NODE_BUDGET = 20'000'000;

using Counts = std::array<unsigned char, MAX_LETTER_KINDS>;

// One round being filled. need holds, per letter kind, the largest count that one of its words
// asks for, and wheel is the sum of need: "aab" and "abb" need two of each letter, so the wheel is
// 4.
struct Group
{
    Counts need{};
    int wheel = 0;
    int size = 0;
};

// Orders complete plans; the smaller key wins, which is why value is negated. Six words with one
// wheel above the preferred size score 2 * 6 - 1 = 11.
struct Score
{
    int value = 0;      // 2 per word used, -1 per wheel above the preferred size
    int inversions = 0; // pairs of words whose rounds run against the text
    int spread = 0;     // largest round minus smallest

    auto key() const { return std::make_tuple(-value, inversions, spread); }
    bool operator<(const Score &o) const { return key() < o.key(); }
};

class Search
{
public:
    Search(const QStringList &words, const RoundPlanner::Limits &limits) : _limits(limits)
    {
        QHash<char32_t, int> kinds;
        for (const QString &w : words) {
            Counts c{};
            text_units::for_each_code_point(w, [&](char32_t cp) {
                auto it = kinds.find(cp);
                // Letters get slots in order of first appearance. Slots 0 to 62 hold one letter
                // each; slot 63 takes every further one, which keeps the index inside Counts.
                if (it == kinds.end())
                    it = kinds.insert(cp, int(std::min<qsizetype>(kinds.size(), MAX_LETTER_KINDS - 1)));
                ++c[*it];
            });
            _counts.append(c);
        }
        _words = words;
        _assign.fill(-1, words.size());
    }

    QList<QStringList> run()
    {
        // _groups has room for MAX_ROUNDS entries, so a larger count must not reach visit.
        if (_limits.rounds < 1 || _limits.rounds > MAX_ROUNDS)
            return {};
        visit(0, 0, 0);
        QList<QStringList> out;
        if (_best.isEmpty())
            return out;
        out.resize(_limits.rounds);
        for (qsizetype i = 0; i < _words.size(); ++i) {
            if (_best[i] >= 0)
                out[_best[i]].append(_words[i]);
        }
        return out;
    }

private:
    // Decides word i, with all earlier words decided: rounds 0 to open - 1 hold at least one word
    // each, and used words have been placed.
    void visit(qsizetype i, int open, int used)
    {
        // Once the budget is spent every further call returns at once, so the search unwinds and
        // run uses the best plan found so far.
        if (++_nodes > NODE_BUDGET)
            return;
        const qsizetype left = _words.size() - i;
        // Even using every word that is left cannot beat the best plan found.
        if (_found && 2 * (used + int(left)) < _best_score.value)
            return;
        // Counts the words needed to fill the unopened rounds and top up the open ones. With a
        // minimum of 2, three rounds and two open ones of sizes 1 and 3, that is 2 + 1 + 0 = 3, so
        // two words left end the branch.
        int still_needed = _limits.min_targets * (_limits.rounds - open);
        for (int g = 0; g < open; ++g)
            still_needed += std::max(0, _limits.min_targets - _groups[g].size);
        if (still_needed > left)
            return;
        if (i == _words.size()) {
            score_leaf();
            return;
        }
        // Existing rounds first, then a new one, then leaving the word out: the
        // first plan of a score found is the one kept, so this order breaks ties.
        for (int g = 0; g < std::min(open + 1, _limits.rounds); ++g) {
            // A word may open only the next unused round. This numbers rounds by their first word
            // and avoids trying the same split again under other round numbers.
            Group &group = _groups[g];
            if (group.size >= _limits.max_targets)
                continue;
            // The merged maxima cannot be undone by subtracting the word's counts, so the whole
            // group is saved and put back.
            const Group saved = group;
            int wheel = 0;
            for (int k = 0; k < MAX_LETTER_KINDS; ++k) {
                group.need[k] = std::max(group.need[k], _counts[i][k]);
                wheel += group.need[k];
            }
            if (wheel <= _limits.max_wheel) {
                group.wheel = wheel;
                ++group.size;
                _assign[i] = g;
                visit(i + 1, std::max(open, g + 1), used + 1);
                _assign[i] = -1;
            }
            group = saved;
        }
        if (_limits.may_leave_out)
            visit(i + 1, open, used);
    }

    void score_leaf()
    {
        Score s;
        int smallest = _limits.max_targets;
        int largest = 0;
        for (int g = 0; g < _limits.rounds; ++g) {
            const Group &group = _groups[g];
            if (group.size < _limits.min_targets)
                return;
            s.value += 2 * group.size - (group.wheel > _limits.preferred_wheel ? 1 : 0);
            smallest = std::min(smallest, group.size);
            largest = std::max(largest, group.size);
        }
        s.spread = largest - smallest;
        // A left-out word is -1 and takes no part. Assignments 0, 1, 0 give one inversion, from
        // the second and third words.
        for (qsizetype a = 0; a < _assign.size(); ++a) {
            for (qsizetype b = a + 1; b < _assign.size(); ++b)
                s.inversions += _assign[a] >= 0 && _assign[b] >= 0 && _assign[a] > _assign[b];
        }
        if (!_found || s < _best_score) {
            _found = true;
            _best_score = s;
            _best = _assign;
        }
    }

    RoundPlanner::Limits _limits;
    QStringList _words;
    QList<Counts> _counts;
    std::array<Group, MAX_ROUNDS> _groups{};
    QList<int> _assign;
    QList<int> _best;
    Score _best_score;
    bool _found = false;
    long long _nodes = 0;
};

} // namespace

QList<QStringList> RoundPlanner::plan(const QStringList &words, const Limits &limits)
{
    return Search(words, limits).run();
}

// Takes the maximum per letter, not the sum: "aab" and "abc" give a, a, b, c. QMap iterates in key
// order, which gives the code-point order.
QStringList RoundPlanner::smallest_wheel(const QStringList &words)
{
    QMap<char32_t, int> need;
    for (const QString &w : words) {
        QMap<char32_t, int> mine;
        text_units::for_each_code_point(w, [&](char32_t c) { ++mine[c]; });
        for (auto it = mine.cbegin(); it != mine.cend(); ++it)
            need[it.key()] = std::max(need.value(it.key()), it.value());
    }
    QStringList wheel;
    for (auto it = need.cbegin(); it != need.cend(); ++it) {
        const char32_t c = it.key();
        for (int n = 0; n < it.value(); ++n)
            wheel.append(QString::fromUcs4(&c, 1));
    }
    return wheel;
}
