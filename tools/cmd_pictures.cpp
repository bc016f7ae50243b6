/*
 * Brings the picture folder in line with the scene folder in two passes. The first renders each
 * scene and writes those pictures whose bytes differ; the second removes pictures without a scene.
 * The catalogue serves only to check that each scene belongs to a level. The first error ends the
 * command, and pictures written before it stay.
 */
#include "command.h"

#include "catalogue_checks.h"
#include "content_files.h"
#include "picture_checks.h"
#include "scene_picture.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTextStream>

// Renders every scene to its picture; a picture whose scene is gone is removed.
// A file that would come out the same is left untouched.
int cmd_pictures(const QStringList &args)
{
    QString catalogue_path = content_files::DEFAULT_CATALOGUE;
    PictureFolders folders{picture_checks::DEFAULT_SCENES, picture_checks::DEFAULT_KIT,
                           picture_checks::DEFAULT_PICTURES};
    QString error;
    if (!content_files::parse_options(args,
                                      {{"catalogue", &catalogue_path},
                                       {"scenes", &folders.scenes},
                                       {"kit", &folders.kit},
                                       {"out", &folders.pictures}},
                                      &error))
        return tool_error("pictures: " + error);

    QByteArray catalogue;
    if (!content_files::read(catalogue_path, &catalogue, &error))
        return tool_error("pictures: " + error);
    QList<Level> levels;
    // Only the levels are wanted here. The returned fault lines are not used, and a catalogue that
    // yields no level stops the command just below.
    CatalogueChecks::check_catalogue_json(catalogue, &levels);
    if (levels.isEmpty())
        return tool_error("pictures: " + catalogue_path + ": no levels");
    QSet<QString> level_ids;
    for (const Level &level : levels)
        level_ids.insert(level.id);

    const QStringList scenes = picture_checks::ids_in(folders.scenes, QStringLiteral(".svg"));
    if (!QDir().mkpath(folders.pictures))
        return tool_error("pictures: cannot make " + folders.pictures);
    qint64 total = 0;
    for (const QString &id : scenes) {
        if (!level_ids.contains(id))
            return tool_error("pictures: " + id + ": scene of no level");
        QByteArray scene;
        if (!content_files::read(folders.scenes + u'/' + id + QStringLiteral(".svg"), &scene, &error))
            return tool_error("pictures: " + error);
        const QByteArray bytes = scene_picture::render(scene, folders.kit, &error);
        if (bytes.isEmpty())
            return tool_error("pictures: " + id + ": " + error);
        const QString path = folders.pictures + u'/' + id + QStringLiteral(".jpg");
        QByteArray old;
        // An old picture that cannot be read counts as different and is written anew. Its message
        // goes to a separate string, since a missing picture is no error here.
        QString ignored;
        if ((!content_files::read(path, &old, &ignored) || old != bytes)
            && !content_files::write(path, bytes, &error))
            return tool_error("pictures: " + error);
        // Pictures left untouched count too, so the total is the size of the whole set and not of
        // what was written.
        total += bytes.size();
    }
    // Removal waits until every scene has been rendered, so a run that fails earlier deletes
    // nothing.
    const QSet<QString> kept(scenes.cbegin(), scenes.cend());
    for (const QString &id : picture_checks::ids_in(folders.pictures, QStringLiteral(".jpg"))) {
        if (!kept.contains(id))
            QFile::remove(folders.pictures + u'/' + id + QStringLiteral(".jpg"));
    }
    QTextStream(stdout) << scenes.size() << " pictures, " << total << " bytes\n";
    return 0;
}
