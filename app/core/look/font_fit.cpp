#include "look/font_fit.h"

#include "platform/text_metrics.h"

#include <algorithm>

int fit_font_size(const TextMetrics *metrics, const QString &text, double max_w, int start_size, int min_size)
{
    if (metrics == nullptr || start_size <= min_size)
        return start_size;
    // No room: any text is wider than that. A box not laid out yet asks this,
    // and measuring would make a font for each size walked, never to be shown.
    if (max_w <= 0.0 && !text.isEmpty())
        return min_size;
    const auto fits = [&](int size) { return metrics->width(text, size, true) <= max_w; };
    const double at_start = metrics->width(text, start_size, true);
    if (at_start <= max_w)
        return start_size;
    if (!(at_start > 0.0))
        return min_size; // a width below zero fits nothing
    // Each size measured costs a font of that size: the walk starts where the
    // width in proportion to the size puts the fit and steps from there.
    int size = std::clamp(int(start_size * max_w / at_start), min_size, start_size - 1);
    if (fits(size)) {
        while (size + 1 < start_size && fits(size + 1))
            ++size;
        return size;
    }
    while (size > min_size && !fits(size))
        --size;
    return size;
}
