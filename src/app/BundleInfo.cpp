/*
 * Reads the property list embedded in the program, formats its version fields, and loads the
 * program's icon. The icon takes two steps because QImage may be used on a worker thread while
 * QPixmap belongs to the GUI thread: the images can be read ahead through a future, and
 * iconFromImages turns the finished list into a QIcon.
 */
#include "app/BundleInfo.h"

#include "places/ZoneRules.h"
#include "platform/Logging.h"
#include "platform/Paths.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>

#include <system_error>

namespace qv {

const QVariantMap& infoDictionary() {
    // Filled on the first call and kept for the whole run, a failure included: a resource that is
    // missing or does not parse leaves an empty map, and lookups in it give empty values.
    static const QVariantMap info = [] {
        QFile file(":/quorvane/Info.plist");
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcApp) << "the information property list is missing";
            return QVariantMap();
        }
        const std::optional<QVariant> root = plist::fromData(file.readAll());
        return root ? root->toMap() : QVariantMap();
    }();
    return info;
}

QString versionNumbers(const QVariantMap& info) {
    const QVariant build = info.value("CFBundleVersion");
    // Read like the platform's intValue: a number as it is, a text by its leading digits.
    const qint64 number =
        build.typeId() == QMetaType::QString ? leadingInt(build.toString()) : build.toLongLong();
    // Only the low 32 bits are printed, so build 419 shows as 1A3 and -1 as FFFFFFFF.
    const auto word = static_cast<quint32>(number);
    return info.value("CFBundleShortVersionString").toString() + " (" +
           QString::number(word, 16).toUpper() + ")";
}

QString versionString(const QVariantMap& info) {
    return "Version " + versionNumbers(info);
}

QList<QImage> applicationIconImages(int largestSide) {
    QList<QImage> images;
    const QDir theme(paths::resourcePath("AppIcon/hicolor"));
    // The back-reference accepts square sizes alone: "48x48" matches, "48x32" and "scalable" do
    // not.
    static const QRegularExpression sizeFolder("^(\\d+)x\\1$");
    for (const QString& folder : theme.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = sizeFolder.match(folder);
        if (!m.hasMatch()) continue;
        const int side = m.captured(1).toInt();
        if (side > largestSide) continue;
        const QImage image(theme.filePath(folder + "/apps/" + kDesktopFileName + ".png"));
        // An image that fails to load has size 0x0, so it is dropped here, as is one whose pixels
        // differ from its folder's name.
        if (image.size() == QSize(side, side)) images.append(image);
    }
    return images;
}

QIcon iconFromImages(const QList<QImage>& images) {
    QIcon icon;
    for (const QImage& image : images)
        icon.addPixmap(QPixmap::fromImage(image));
    if (icon.isNull())
        qCWarning(lcApp) << "the program's icon is missing from"
                         << paths::resourcePath("AppIcon/hicolor");
    return icon;
}

std::future<QList<QImage>> applicationIconImagesAhead(int largestSide) {
    try {
        return std::async(std::launch::async, applicationIconImages, largestSide);
    } catch (const std::system_error&) {
        // No thread could be started: the promise is fulfilled before its future is returned, so
        // the caller's get() works the same and does not wait.
        std::promise<QList<QImage>> now;
        now.set_value(applicationIconImages(largestSide));
        return now.get_future();
    }
}

QString shortVersion() {
    return infoDictionary().value("CFBundleShortVersionString").toString();
}

} // namespace qv
