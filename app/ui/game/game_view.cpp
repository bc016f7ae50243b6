/*
 * Stands between the QML game screen and the game session: input and frame time go in, and sounds,
 * music level, navigation and drawing data come out. The session's signals are wired in the
 * constructor, but play begins only with start(), which may be called more than once. Effects are
 * either played here or passed on to QML. A stage name in the screen's data makes start() bring
 * the session to a set scene for a picture.
 */
#include "game_view.h"

#include "proverb_drawing.h"
#include "wheel_keys.h"
#include "screenshot_stage.h"
#include "wheel_geometry.h"

#include "shell.h"

#include "game/autoplay.h"
#include "services/character.h"
#include "services/economy.h"
#include "sound/music.h"
#include "services.h"
#include "sound/sfx.h"
#include "record/store.h"
#include "look/ui_kit.h"

#include <QCoreApplication>
#include <QUrl>

GameView::GameView(GameServices services, Outputs outputs, const QVariantMap &data, QObject *parent)
    : QObject(parent)
    , _out(std::move(outputs))
    , _stage(data.value(ScreenshotStage::KEY).toString())
{
    // Copied out here because the services are moved into the session two lines below.
    const Char *character = services.character;
    _masal = services.masal;
    _session = new GameSession(std::move(services), data, this);
    if (_session->has_mascot() && character)
        _portrait = image_source(character->portrait(false));
    // Connected after the session is built, so anything it emits in its own constructor is not
    // heard here.
    connect(_session, &GameSession::effect, this, &GameView::on_effect);
    connect(_session, &GameSession::changed, this, &GameView::follow_music);
    connect(_session, &GameSession::changed, this, &GameView::card_frame_changed);
    connect(_session, &GameSession::navigate, this, [this](const QString &screen, const QVariantMap &data) {
        if (_out.shell)
            _out.shell->show_screen(screen, data);
    });
}

GameView::~GameView() = default;

// Gathers the session's services and the view's outputs, and returns a view that has not been
// started. The frame colour is passed as a callback, so card_frame() asks the economy for the
// current colour at each read instead of keeping an old one.
GameView *GameView::make(Services &s, Shell *shell, const QVariantMap &data)
{
    GameServices game;
    game.store = s.store();
    game.masal = s.masal();
    game.i18n = s.i18n();
    game.clock = s.platform().clock;
    game.missions = s.missions();
    game.economy = s.economy();
    game.character = s.character();
    game.notify = s.notify();
    game.share = s.share();
    game.queue_score = GameServices::queue_to(s.online());
    game.report_word = GameServices::report_to(s.online());
    Economy *economy = s.economy();
    Outputs out{s.sfx(), s.music(), s.ui(), shell, [economy] { return economy->frame_color(); }};
    return new GameView(std::move(game), std::move(out), data);
}

QString GameView::image_source(const QString &path)
{
    if (path.isEmpty())
        return {};
    // A resource path such as ":/a.png" becomes "qrc:/a.png", the form QML loads; other paths are
    // treated as local files.
    if (path.startsWith(u':'))
        return QStringLiteral("qrc") + path;
    return QUrl::fromLocalFile(path).toString();
}

QString GameView::card_frame() const
{
    QString colour = _out.card_frame ? _out.card_frame() : QString();
    // Puts the hash in front where it is lacking, so "ff8800" becomes "#ff8800". An empty colour
    // stays empty.
    if (!colour.isEmpty() && !colour.startsWith(u'#'))
        colour.prepend(u'#');
    return colour;
}

void GameView::start()
{
    if (_started)
        return;
    // The stage works in three steps: prepare() gets the store before the session starts, apply()
    // acts on the started session with effects muted, and show() runs once effects pass again.
    if (!_stage.isEmpty())
        ScreenshotStage::prepare(_session->store(), *_masal, _stage);
    _session->start();
    if (!_stage.isEmpty()) {
        // What it takes to get there is not part of the picture.
        _quiet = true;
        ScreenshotStage::apply(*_session, _stage);
        _quiet = false;
        ScreenshotStage::show(*_session, _stage);
    }
    // Set only now, so changes signalled during the start send no music level. The call below then
    // sends the level the session ended up with.
    _started = true;
    follow_music();
    emit started_changed();
}

void GameView::relayout()
{
    _session->relayout();
}

void GameView::frame(double dt)
{
    // While the session is on autoplay, frame time does not step it.
    if (!_session->autoplay())
        _session->step(dt);
}

bool GameView::on_back()
{
    return _session->on_back();
}

bool GameView::on_escape()
{
    return _session->clear_word();
}

bool GameView::key(int key, const QString &text)
{
    // False goes back only for a key with no meaning here, which tells the caller it was not used.
    const WheelKey k = WheelKey::of(key, text);
    switch (k.kind) {
    case WheelKey::LETTER:
        _session->type_letter(k.letter);
        return true;
    case WheelKey::STEP_BACK:
        _session->step_back();
        return true;
    case WheelKey::SUBMIT:
        _session->submit_word();
        return true;
    case WheelKey::SHUFFLE:
        _session->shuffle();
        return true;
    case WheelKey::HINT:
        _session->hint();
        return true;
    case WheelKey::NONE:
        break;
    }
    return false;
}

void GameView::start_autoplay()
{
    // A second call would otherwise replace a bot that is already running.
    if (_bot)
        return;
    // The shell hands over right after making the screen, maybe before its first frame.
    start();
    _bot = std::make_unique<Autoplay>(*_session, Autoplay::stdout_sink());
    // The shell may be gone by the time the bot finishes; the guarded pointer then reads as null
    // and the application is told to exit directly.
    QPointer<Shell> shell = _out.shell;
    GameSession *session = _session;
    _bot->run([shell, session](int code) {
        // Flushed before quitting is asked for, so the store is written out before the program
        // ends.
        session->store().flush();
        if (shell)
            emit shell->quit_requested(code);
        else
            QCoreApplication::exit(code);
    });
}

QVariantMap GameView::metrics(double width, double height) const
{
    return BoardMetrics::of(QSizeF(width, height)).to_map();
}

QVariantList GameView::tile_centres(int count, double width, double height) const
{
    QVariantList out;
    // Uses the same metrics as metrics(), so the centres agree with the board when both get the
    // same width and height.
    for (const QPointF &c : WheelGeometry::centres(count, BoardMetrics::of(QSizeF(width, height))))
        out.append(c);
    return out;
}

QVariantMap GameView::proverb(double width, double height)
{
    const UI *ui = _out.ui;
    // Text widths come from the UI kit. Without one each text measures 0, so the drawing is still
    // made but its layout has no real widths.
    const ProverbLayout::Measure measure = [ui](const QString &text, int size) {
        return ui ? ui->text_width(text, size, true) : 0.0;
    };
    const QSizeF window(width, height);
    return ProverbDrawing::draw(*_session, window, BoardMetrics::of(window), image_source(_session->picture()),
                                measure);
}

void GameView::on_effect(const QString &kind, const QVariantMap &args)
{
    // Drops every kind of effect, including those meant for QML, while a stage is being applied.
    if (_quiet)
        return;
    if (kind == QLatin1String("sound")) {
        if (_out.sfx)
            _out.sfx->play(args.value(QStringLiteral("name")).toString());
    } else if (kind == QLatin1String("merge")) {
        if (_out.sfx)
            _out.sfx->play_merge(args.value(QStringLiteral("chain")).toInt(), args.value(QStringLiteral("value")).toInt());
    } else if (kind == QLatin1String("vibrate")) {
        if (_out.sfx)
            _out.sfx->vibrate(args.value(QStringLiteral("ms")).toInt());
    } else {
        // Kinds not handled above go on to QML with their arguments unchanged.
        emit effect(kind, args);
    }
}

void GameView::follow_music()
{
    const double level = _session->music_intensity();
    // The session's changed signal also fires when the level is the same, so a level equal to the
    // last one is not sent again.
    if (!_started || level == _music_sent)
        return;
    _music_sent = level;
    if (_out.music)
        _out.music->set_intensity(level);
}
