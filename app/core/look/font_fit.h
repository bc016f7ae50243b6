#pragma once
// The largest font size at which a text fits a width.

#include <QString>

class TextMetrics;

constexpr int FIT_MIN_SIZE = 11;

// From `start_size` down by one while the size is above `min_size` and the
// text, bold, is wider than `max_w`. Never below `min_size` unless
// `start_size` already was. Without a measurer nothing can be judged and
// `start_size` is the answer.
int fit_font_size(const TextMetrics *metrics, const QString &text, double max_w, int start_size,
                  int min_size = FIT_MIN_SIZE);
