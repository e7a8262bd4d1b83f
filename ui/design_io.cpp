// SPDX-License-Identifier: MIT
#include "ui/design_io.h"

#include "core/design_core.h"
#include "core/words.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace chazhaolan {

namespace {

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Why `file` could not write the design at `path`, in words the user can act on.
QString cannotSaveReason(const QString &path, const QSaveFile &file)
{
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (target.isDir())
        return QStringLiteral("已有同名的文件夹");
    if (!folder.isDir())
        return QStringLiteral("文件夹“%1”不存在").arg(shownPath(folder.absoluteFilePath()));
    if (!folder.isWritable())
        return QStringLiteral("没有在文件夹“%1”中写入文件的权限").arg(shownPath(folder.absoluteFilePath()));
    if (target.exists() && !target.isWritable())
        return QStringLiteral("这个文件是只读的");
    if (file.error() == QFileDevice::ResourceError)
        return QStringLiteral("磁盘空间不足");
    return QStringLiteral("系统提示“%1”").arg(file.errorString());
}

} // namespace

DesignWriteProblem::DesignWriteProblem(const QString &shownPath, const QString &reason, bool fileWasThere)
    : DesignProblem(QString::fromStdString(
          core::cannotSaveMessage(shownPath.toStdString(), reason.toStdString(), fileWasThere)))
    , reason_(reason)
    , fileWasThere_(fileWasThere)
{
}

void saveDesign(const QString &path, const TSearchBoxSettings &settings)
{
    saveDesign(path, designFileText(settings));
}

void saveDesign(const QString &path, std::string_view text)
{
    const bool existed = QFileInfo(path).isFile();
    // No direct-write fallback: where no temporary file can be made beside
    // the old one, the save fails and the old file stays whole.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text.data(), qint64(text.size()));
        if (file.commit())
            return;
    }
    throw DesignWriteProblem(shownPath(path), cannotSaveReason(path, file), existed);
}

} // namespace chazhaolan
