// zarnivan-assetgen: makes the game's generated assets.
//   icons OUTLINE_DIR OUT_DIR   the icon set's outline SVGs → white PNG icons
//   art SVG_DIR OUT_DIR         every SVG picture of SVG_DIR → a PNG of the same name
//   sounds OUT_DIR              synthesises every sound effect and both music layers
//   check-sounds DIR            fails when a sound in DIR differs from what the generator makes

#include "icon_table.h"
#include "sound_set.h"
#include "svg_render.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

namespace {

constexpr int ICON_SIZE = 192;
constexpr int ART_SIZE = 512;

// Returns the exit status for failure, so a mode can report an error and leave in one statement;
// main passes the value straight on.
int fail(const QString &message)
{
    QTextStream(stderr) << "zarnivan-assetgen: " << message << "\n";
    return 1;
}

bool read_file(const QString &path, QByteArray &out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    out = f.readAll();
    return true;
}

// Truncating removes any longer earlier content, and a write that takes fewer bytes than were
// given counts as failure.
bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Stops at the first icon that fails; PNGs written before it stay in the folder.
int render_icons(const QString &outline_dir, const QString &out_dir)
{
    QDir().mkpath(out_dir);
    for (const IconSource &icon : icon_table()) {
        QByteArray svg;
        const QString from = outline_dir + "/" + icon.source + ".svg";
        if (!read_file(from, svg))
            return fail("cannot read " + from);
        const QImage image = render_svg(svg, ICON_SIZE);
        if (image.isNull())
            return fail("cannot render " + from);
        if (!write_png(image, out_dir + "/" + icon.name + ".png"))
            return fail("cannot write " + icon.name + ".png");
    }
    QTextStream(stdout) << icon_table().size() << " icons written to " << out_dir << "\n";
    return 0;
}

int render_art(const QString &svg_dir, const QString &out_dir)
{
    // Creates missing parent folders too. The result is not tested here, because a folder that
    // could not be made shows up as a failed write below.
    QDir().mkpath(out_dir);
    // Sorting by name fixes the order of the work, so which picture is reported first does not
    // depend on the file system.
    const QFileInfoList sources = QDir(svg_dir).entryInfoList({"*.svg"}, QDir::Files, QDir::Name);
    if (sources.isEmpty())
        return fail("no SVG pictures in " + svg_dir);
    for (const QFileInfo &source : sources) {
        QByteArray svg;
        if (!read_file(source.filePath(), svg))
            return fail("cannot read " + source.filePath());
        const QImage image = render_svg(svg, ART_SIZE);
        if (image.isNull())
            return fail("cannot render " + source.filePath());
        // The complete base name drops just the last suffix: "a.b.svg" becomes "a.b.png", not
        // "a.png".
        if (!write_png(image, out_dir + "/" + source.completeBaseName() + ".png"))
            return fail("cannot write " + source.completeBaseName() + ".png");
    }
    QTextStream(stdout) << sources.size() << " pictures written to " << out_dir << "\n";
    return 0;
}

int write_sounds(const QString &out_dir)
{
    QDir().mkpath(out_dir);
    qint64 total = 0;
    for (const SoundFile &file : make_sound_set()) {
        if (!write_file(out_dir + "/" + file.name, file.bytes))
            return fail("cannot write " + file.name);
        total += file.bytes.size();
    }
    QTextStream(stdout) << "sounds written to " << out_dir << ", " << total << " bytes\n";
    return 0;
}

// Synthesises the whole set again and compares it byte for byte with the stored files. A mismatch
// is counted rather than returned at once, so one run names every missing or differing file. Other
// files in the folder are not looked at.
int check_sounds(const QString &dir)
{
    int differing = 0;
    for (const SoundFile &file : make_sound_set()) {
        QByteArray stored;
        if (!read_file(dir + "/" + file.name, stored)) {
            QTextStream(stderr) << file.name << ": missing\n";
            ++differing;
        } else if (stored != file.bytes) {
            QTextStream(stderr) << file.name << ": differs from the generator's output\n";
            ++differing;
        }
    }
    if (differing)
        return fail(QString::number(differing) + " sound files are not reproduced; run scripts/make-assets.sh");
    QTextStream(stdout) << "every sound file is reproduced exactly\n";
    return 0;
}

int usage()
{
    return fail("usage: zarnivan-assetgen icons OUTLINE_DIR OUT_DIR | art SVG_DIR OUT_DIR | "
                "sounds OUT_DIR | check-sounds DIR");
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first. The offscreen plugin lets the tool run without a display; a value already set by the
    // caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Qt has removed the options it handles itself from this list, and mid(1) drops the program
    // name. The sizes tested below include the mode word: "icons" and its two folders make 3.
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == "icons")
        return render_icons(args[1], args[2]);
    if (args.size() == 3 && args[0] == "art")
        return render_art(args[1], args[2]);
    if (args.size() == 2 && args[0] == "sounds")
        return write_sounds(args[1]);
    if (args.size() == 2 && args[0] == "check-sounds")
        return check_sounds(args[1]);
    return usage();
}
