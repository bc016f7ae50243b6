#include "look/font_fit.h"

#include "platform/text_metrics.h"

int fit_font_size(const TextMetrics *metrics, const QString &text, double max_w, int start_size, int min_size)
{
    if (metrics == nullptr)
        return start_size;
    int size = start_size;
    while (size > min_size && metrics->width(text, size, true) > max_w)
        --size;
    return size;
}
