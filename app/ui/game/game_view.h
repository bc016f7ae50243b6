#pragma once
// The game screen's glue between its QML view and the game session: makes
// the session from the services, plays the session's sounds, vibrations and
// music level, passes the other effects on to the view, takes the session's
// screen changes to the shell, lays out the wheel and the proverb panel for
// the window, drives the session's frame clock and starts the autoplay bot.

#include "game/game_session.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

class Autoplay;
class Masal;
class Music;
class Services;
class Sfx;
class Shell;
class UI;

class GameView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *session READ session_object CONSTANT)
    Q_PROPERTY(QString portrait READ portrait CONSTANT)
    Q_PROPERTY(QString card_frame READ card_frame NOTIFY card_frame_changed)
    Q_PROPERTY(bool started READ started NOTIFY started_changed)

public:
    // The services beside the session's own; any may be null.
    struct Outputs
    {
        Sfx *sfx = nullptr;
        Music *music = nullptr;
        const UI *ui = nullptr;
        Shell *shell = nullptr;
        std::function<QString()> card_frame; // the active card frame's colour
    };

    GameView(GameServices services, Outputs outputs, const QVariantMap &data, QObject *parent = nullptr);
    ~GameView() override;

    // The view-model of the "game" screen for the app's screen table.
    static GameView *make(Services &services, Shell *shell, const QVariantMap &data);

    GameSession &game() { return *_session; }
    QObject *session_object() { return _session; }
    QString portrait() const { return _portrait; }
    QString card_frame() const;
    bool started() const { return _started; }

    // Screen creation, once the view listens to the effects.
    Q_INVOKABLE void start();
    // The view was rebuilt for the window: the session's relayout.
    Q_INVOKABLE void relayout();
    // One frame of dt seconds for the session's clock (the bot steps it itself).
    Q_INVOKABLE void frame(double dt);
    Q_INVOKABLE bool on_back();
    // Escape: drops the word being typed; false when there is none, and the
    // shell goes back.
    Q_INVOKABLE bool on_escape();
    // A key press on the board (see WheelKey); false when the key means nothing here.
    Q_INVOKABLE bool key(int key, const QString &text);
    // Hands the game to the bot, which ends the app when done.
    Q_INVOKABLE void start_autoplay();

    Q_INVOKABLE QVariantMap metrics(double width, double height) const;
    Q_INVOKABLE QVariantList tile_centres(int count, double width, double height) const;
    // The proverb panel drawn once for the window (see ProverbDrawing).
    Q_INVOKABLE QVariantMap proverb(double width, double height);

    // An image address for QML from a file path ("" for none).
    static QString image_source(const QString &path);
    // image_source for QML: the level's picture on the proverb card.
    Q_INVOKABLE QString picture_url(const QString &path) const { return image_source(path); }

signals:
    // An effect for the view to show: everything but sounds and vibrations.
    void effect(const QString &kind, const QVariantMap &args);
    void card_frame_changed();
    void started_changed();

private:
    void on_effect(const QString &kind, const QVariantMap &args);
    void follow_music();

    GameSession *_session;
    const Masal *_masal = nullptr;
    Outputs _out;
    QString _portrait;
    QString _stage; // a screenshot's stage; "" in play
    bool _quiet = false;
    bool _started = false;
    double _music_sent = -1.0;
    std::unique_ptr<Autoplay> _bot;
};
