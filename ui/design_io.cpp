// SPDX-License-Identifier: MIT
#include "ui/design_io.h"

#include <cerrno>
#include <cstring>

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

// A text from the file for a message: control characters as \xNN, and no
// longer than a line of the box.
QString shownText(const std::string &text)
{
    QString shown;
    for (const QChar character : QString::fromUtf8(text.data(), qsizetype(text.size()))) {
        if (character.unicode() < 0x20 || character.unicode() == 0x7f)
            shown += QStringLiteral("\\x%1").arg(character.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            shown += character;
    }
    if (shown.size() > 40)
        shown = shown.left(40) + QStringLiteral("…");
    return shown;
}

QString cannotReadReason(int error)
{
    switch (error) {
    case ENOENT:
        return QStringLiteral("文件不存在");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有读取这个文件的权限");
    case EISDIR:
        return QStringLiteral("这是一个文件夹，不是文件");
    default:
        return QStringLiteral("系统提示“%1”").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

QString placeText(const DesignFileError &error)
{
    return QStringLiteral("第 %1 行第 %2 个字").arg(error.line()).arg(error.column());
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

QString readyMadeDesignFolder()
{
    return QStringLiteral(":/chazhaolan/designs");
}

QString readyMadeDesignPath(const ReadyMadeDesign &design)
{
    return readyMadeDesignFolder() + u'/' + QString::fromUtf8(design.file);
}

QString designNameOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive) ? name.chopped(5) : name;
}

QString designReadMessage(const DesignFileError &error, const QString &shownName)
{
    using Reason = DesignFileError::Reason;
    QString reason;
    switch (error.reason()) {
    case Reason::CannotRead:
        reason = cannotReadReason(error.systemError());
        break;
    case Reason::TooLarge:
        reason = QStringLiteral("文件大于 64 MB，不是设计文件");
        break;
    case Reason::Empty:
        reason = QStringLiteral("文件是空的");
        break;
    case Reason::InvalidUtf8:
        reason = QStringLiteral("文件不是 UTF-8 编码的文字（%1有误），不是设计文件").arg(placeText(error));
        break;
    case Reason::NotJson:
        reason = QStringLiteral("文件的格式不对（%1有误），不是设计文件").arg(placeText(error));
        break;
    case Reason::NotAnObject:
        reason = QStringLiteral("文件里没有一组设置（设计文件以 { 开头、以 } 结尾）");
        break;
    case Reason::UnknownSetting:
        reason = QStringLiteral("其中的“%1”不是本工具的设置").arg(shownText(error.detail()));
        break;
    case Reason::NotAString: {
        const SettingInfo *setting = findSetting(error.detail());
        reason = QStringLiteral("设置“%1”（%2）的值不是文字，应写在英文双引号里")
                     .arg(shownText(error.detail()),
                          setting ? QString::fromUtf8(plainCaption(*setting)) : QString());
        break;
    }
    }
    return QStringLiteral("无法打开设计“%1”：%2。").arg(shownName, reason);
}

TSearchBoxSettings loadDesign(const QString &path, const QString &shownName)
{
    const QString name = shownName.isEmpty() ? shownPath(path) : shownName;
    try {
        if (!path.startsWith(u':'))
            return readDesignFile(QFile::encodeName(path).toStdString());
        // A ready-made design, built into the program.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw DesignFileError(DesignFileError::Reason::CannotRead, path.toStdString(), {}, 0, ENOENT);
        const QByteArray bytes = file.readAll();
        return parseDesign(std::string_view(bytes.constData(), std::size_t(bytes.size())), path.toStdString());
    } catch (const DesignFileError &error) {
        throw DesignProblem(designReadMessage(error, name));
    }
}

void saveDesign(const QString &path, const TSearchBoxSettings &settings)
{
    const std::string text = designFileText(settings);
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
    QString message = QStringLiteral("无法保存设计“%1”：%2。").arg(shownPath(path), cannotSaveReason(path, file));
    if (existed)
        message += QStringLiteral("原来的文件没有改动。");
    throw DesignProblem(message);
}

} // namespace chazhaolan
