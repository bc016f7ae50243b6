#pragma once
// Turns the system back request of a window (the Android back key, Escape on
// a desktop) into the shell's back handling, before any item sees the key.

#include <QObject>

class Shell;

class BackKeyFilter : public QObject
{
    Q_OBJECT

public:
    explicit BackKeyFilter(Shell *shell, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Shell *_shell;
};
