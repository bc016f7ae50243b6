#pragma once
// Splits a level's words into rounds whose wheels stay small: an exhaustive
// search in a fixed order over which round each word goes to (or none, when
// words may be left out), scored the same way every time.

#include <QList>
#include <QStringList>

class RoundPlanner
{
public:
    struct Limits
    {
        int rounds = 1;
        int min_targets = 2;
        int max_targets = 4;
        int max_wheel = 8;
        int preferred_wheel = 7;
        bool may_leave_out = false;
    };

    // The rounds, each in the words' order, the rounds ordered by their first
    // word; empty when no split fits the limits. Best is: most words used, then
    // fewest wheels above the preferred size, then closest to text order, then
    // the most even rounds.
    static QList<QStringList> plan(const QStringList &words, const Limits &limits);

    // The smallest wheel that spells every one of the words: each letter as
    // often as the most demanding word needs it, in code-point order.
    static QStringList smallest_wheel(const QStringList &words);
};
