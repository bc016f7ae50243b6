#pragma once
// One subcommand of zarnivan-tool: takes its arguments (without the
// subcommand's name), returns the exit status. Errors: one line on stderr, 2.

#include <QStringList>

using ToolCommand = int (*)(const QStringList &args);

int cmd_jalali(const QStringList &args);
int cmd_day_number(const QStringList &args);
int cmd_hash(const QStringList &args);
int cmd_rng(const QStringList &args);
int cmd_texts(const QStringList &args);
int cmd_words(const QStringList &args);
int cmd_build(const QStringList &args);
int cmd_validate(const QStringList &args);
int cmd_pictures(const QStringList &args);
int cmd_stats(const QStringList &args);
int cmd_play(const QStringList &args);
int cmd_race(const QStringList &args);
int cmd_daily(const QStringList &args);
int cmd_schedule(const QStringList &args);
int cmd_missions(const QStringList &args);
int cmd_plan(const QStringList &args);

// Prints "zarnivan-tool: MESSAGE" on standard error and returns 2.
int tool_error(const QString &message);
