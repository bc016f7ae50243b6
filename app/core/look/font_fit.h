#pragma once
// The largest font size at which a text fits a width.

#include <QString>

class TextMetrics;

constexpr int FIT_MIN_SIZE = 11;

// The size that a walk from `start_size` down by one finds when it stops at
// the first size where the text, bold, is no wider than `max_w`, or at
// `min_size`. Never below `min_size` unless `start_size` already was. A text
// is taken to grow no narrower with the size, so only the sizes around the
// fit are measured. Without a measurer nothing can be judged and
// `start_size` is the answer. A text in no room (`max_w` not above zero)
// takes `min_size` unmeasured.
int fit_font_size(const TextMetrics *metrics, const QString &text, double max_w, int start_size,
                  int min_size = FIT_MIN_SIZE);
