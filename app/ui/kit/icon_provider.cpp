/*
 * Serves tinted icons from two stores: decoded pictures by name, and pictures fitted ahead by id
 * and size. A request takes the picture fitted ahead under its key, or else fits one on the
 * calling thread; both ways run through fitted, picture and decode. The decoding thread, the
 * fitting thread and the callers share this state, so _mutex guards the pictures and their count,
 * and _fitting_mutex the fittings and the keys asked for. Neither lock is held while a picture is
 * decoded, scaled or waited for.
 */
#include "kit/icon_provider.h"

#include <QMutexLocker>
#include <QPainter>

#include <memory>

IconProvider::IconProvider(Assets assets)
    : QQuickImageProvider(QQuickImageProvider::Image), _assets(std::move(assets))
{
    _fitter.setMaxThreadCount(1);
}

IconProvider::~IconProvider()
{
    // The fitting reads the pictures.
    _fitter.clear();
    // Clearing drops the fittings still queued; the one already running has to be waited for.
    _fitter.waitForDone();
    // A std::thread destroyed while joinable ends the program, even when its work is over.
    if (_ahead.joinable())
        _ahead.join();
}

void IconProvider::decode_all_ahead()
{
    // The thread stays joinable until the destructor joins it, so a second call does nothing.
    if (_ahead.joinable())
        return;
    QStringList names;
    for (const QString &file : _assets.names_in(QStringLiteral("icons"))) {
        if (file.endsWith(QLatin1String(".png")))
            names.append(file.chopped(4));
    }
    _ahead = std::thread([this, names] {
        for (const QString &name : names) {
            {
                // Held for the lookup alone, so requests for other pictures are not blocked by a
                // decode.
                QMutexLocker lock(&_mutex);
                if (_pictures.contains(name))
                    continue;
            }
            keep(name, decode(name));
        }
    });
}

QImage IconProvider::decode(const QString &name) const
{
    // An icon is a file directly in icons; a name with a separator gives a null image before
    // anything is read.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\'))
        return {};
    const QByteArray data = _assets.read(QStringLiteral("icons/%1.png").arg(name));
    // Only an icon's alpha is drawn (in the tint colour), so only the alpha
    // is kept: a quarter of the memory.
    return data.isEmpty() ? QImage() : QImage::fromData(data, "PNG").convertToFormat(QImage::Format_Alpha8);
}

QImage IconProvider::keep(const QString &name, const QImage &image)
{
    QMutexLocker lock(&_mutex);
    const auto found = _pictures.constFind(name);
    // Two threads can decode the same name at once; the first result stored wins, and the later
    // one is neither kept nor counted.
    if (found != _pictures.constEnd())
        return *found;
    if (!image.isNull())
        ++_decodes;
    // A null image is stored too, so a missing file is looked for once and then answered from
    // here.
    _pictures.insert(name, image);
    return image;
}

QImage IconProvider::picture(const QString &name)
{
    {
        QMutexLocker lock(&_mutex);
        const auto found = _pictures.constFind(name);
        if (found != _pictures.constEnd())
            return *found;
    }
    return keep(name, decode(name));
}

int IconProvider::decodes() const
{
    QMutexLocker lock(&_mutex);
    return _decodes;
}

QImage IconProvider::tinted(const QImage &picture, const QColor &colour)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    // SourceIn multiplies the colour by the alpha already there: an opaque red over a pixel of
    // alpha 128 gives red at alpha 128.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), colour);
    return out;
}

QString IconProvider::key(const QString &id, const QSize &size)
{
    return QStringLiteral("%1@%2x%3").arg(id).arg(size.width()).arg(size.height());
}

void IconProvider::fit_ahead(const QString &id, const QSize &size)
{
    const QString at = key(id, size);
    QMutexLocker lock(&_fitting_mutex);
    // A fitting holds its place, even when finished, until a request takes it; at 32 held, new
    // ones are turned away and fitted on request.
    if (_asked.contains(at) || _fitting.count(at) > 0 || qsizetype(_fitting.size()) >= MAX_AHEAD)
        return;
    // The pool's function must be copyable and a packaged_task is not, hence the shared pointer.
    auto fitting = std::make_shared<std::packaged_task<QImage()>>([this, id, size] { return fitted(id, size); });
    _fitting.emplace(at, fitting->get_future().share());
    _fitter.start([fitting] { (*fitting)(); });
}

qsizetype IconProvider::waiting() const
{
    QMutexLocker lock(&_fitting_mutex);
    return qsizetype(_fitting.size());
}

QImage IconProvider::fitted(const QString &id, const QSize &requested_size)
{
    // "coin/80ffcc00" splits into the picture "coin" and the colour "#80ffcc00"; with no slash or
    // an invalid colour the tint is white.
    const qsizetype slash = id.indexOf(u'/');
    const QString name = slash < 0 ? id : id.left(slash);
    QColor colour(Qt::white);
    if (slash >= 0) {
        const QColor given(u'#' + id.mid(slash + 1));
        if (given.isValid())
            colour = given;
    }

    const QImage source = picture(name);
    const bool fit = requested_size.isValid() && !requested_size.isEmpty();
    if (source.isNull()) {
        QImage out(fit ? requested_size : QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        return out;
    }
    // Fitted first, then tinted: the tint takes the same alpha, on far fewer pixels.
    return tinted(fit ? source.scaled(requested_size, Qt::KeepAspectRatio, Qt::SmoothTransformation) : source, colour);
}

QImage IconProvider::requestImage(const QString &id, QSize *size, const QSize &requested_size)
{
    std::shared_future<QImage> ahead;
    {
        const QString at = key(id, requested_size);
        QMutexLocker lock(&_fitting_mutex);
        // Recorded even when nothing was fitted ahead, so a later fit_ahead for this key starts no
        // work.
        _asked.insert(at);
        const auto found = _fitting.find(at);
        if (found != _fitting.end()) {
            ahead = std::move(found->second);
            _fitting.erase(found);
        }
    }
    // May wait for the fitting to finish, including those queued before it.
    const QImage out = ahead.valid() ? ahead.get() : fitted(id, requested_size);
    if (size != nullptr)
        *size = out.size();
    return out;
}
