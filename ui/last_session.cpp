// SPDX-License-Identifier: MIT
#include "ui/last_session.h"

#include <stdexcept>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include "generator/design_file.h"
#include "generator/utf8.h"
#include "ui/design_io.h"
#include "ui/design_session.h"
#include "ui/settings_fields.h"

namespace chazhaolan {

namespace {

// How soon after the first change since the last write the file is written.
constexpr int kWriteDelayMs = 1000;

// The largest file read back: the settings of a design file and a little more.
constexpr qint64 kMaxFileSize = qint64(kMaxDesignFileSize) + 64 * 1024;

QByteArray jsonString(const QString &text)
{
    // A one-element array's compact text is "[" + the string + "]".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

[[noreturn]] void damaged(const QString &path, const QString &reason)
{
    throw DesignProblem(QStringLiteral("上次的设置无法恢复：文件“%1”%2，已忽略。")
                            .arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

LastSession::LastSession(SettingsFields &fields, DesignSession &session, QObject *parent)
    : QObject(parent)
    , fields_(fields)
    , session_(session)
    , writeTimer_(new QTimer(this))
{
    writeTimer_->setSingleShot(true);
    writeTimer_->setInterval(kWriteDelayMs);
    connect(writeTimer_, &QTimer::timeout, this, &LastSession::writeNow);
    connect(&fields_, &SettingsFields::changed, this, &LastSession::changed);
    // A save changes the name or the changed mark without changing a field.
    connect(&session_, &DesignSession::titleChanged, this, &LastSession::changed);
}

QString LastSession::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/last-session.json");
}

QByteArray LastSession::fileText(const Kept &kept)
{
    std::string settings = designFileText(kept.settings);
    if (!settings.empty() && settings.back() == '\n')
        settings.pop_back();
    QByteArray text = "{\n  \"designName\": " + jsonString(kept.designName) +
                      ",\n  \"designPath\": " + jsonString(kept.designPath) +
                      ",\n  \"modified\": " + (kept.modified ? "true" : "false") +
                      ",\n  \"settings\": ";
    text += QByteArray::fromStdString(settings);
    text += "\n}\n";
    return text;
}

LastSession::Kept LastSession::read(const QString &path)
{
    QFile file(path);
    if (QFileInfo(path).isDir())
        damaged(path, QStringLiteral("是一个文件夹"));
    if (!file.open(QIODevice::ReadOnly))
        damaged(path, QStringLiteral("无法读取（%1）").arg(file.errorString()));
    if (file.size() > kMaxFileSize)
        damaged(path, QStringLiteral("太大"));
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        damaged(path, QStringLiteral("无法读取（%1）").arg(file.errorString()));
    if (!isValidUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size()))))
        damaged(path, QStringLiteral("不是 UTF-8 编码的文字"));

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        damaged(path, QStringLiteral("已损坏"));
    const QJsonObject root = document.object();
    const QJsonValue settings = root.value(QStringLiteral("settings"));
    const QJsonValue designPath = root.value(QStringLiteral("designPath"));
    const QJsonValue designName = root.value(QStringLiteral("designName"));
    const QJsonValue modified = root.value(QStringLiteral("modified"));
    if (!settings.isObject() || !designPath.isString() || !designName.isString() ||
        !modified.isBool())
        damaged(path, QStringLiteral("已损坏"));

    Kept kept;
    // The settings pass the checks of a design file.
    const QByteArray settingsText = QJsonDocument(settings.toObject()).toJson(QJsonDocument::Compact);
    try {
        kept.settings = parseDesign(std::string_view(settingsText.constData(), std::size_t(settingsText.size())),
                                    path.toStdString());
    } catch (const DesignFileError &) {
        damaged(path, QStringLiteral("中的设置有误"));
    }
    kept.designPath = designPath.toString();
    kept.designName = designName.toString();
    kept.modified = modified.toBool();
    return kept;
}

void LastSession::changed()
{
    dirty_ = true;
    // Not restarted by later changes: the write follows the first one.
    if (!writeTimer_->isActive())
        writeTimer_->start();
    if (noteShown_) {
        noteShown_ = false;
        emit note(QString());
    }
}

void LastSession::writeNow()
{
    writeTimer_->stop();
    if (!dirty_)
        return;
    dirty_ = false;
    const QString path = filePath();
    QByteArray text;
    try {
        text = fileText({fields_.read(), session_.path(), session_.name(), session_.isModified()});
    } catch (const std::invalid_argument &error) {
        qWarning("chazhaolan: the last session is not kept: %s", error.what());
        return;
    }
    if (text == written_)
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit()) {
        written_ = text;
        return;
    }
    qWarning("chazhaolan: cannot keep the last session in %s: %s", qPrintable(path),
             qPrintable(file.errorString()));
}

void LastSession::restore()
{
    const QString path = filePath();
    Kept kept;
    try {
        if (!QFileInfo::exists(path))
            throw DesignProblem(QStringLiteral("还没有上次的设置可以恢复。"));
        kept = read(path);
    } catch (const DesignProblem &problem) {
        noteShown_ = true;
        emit note(problem.message());
        return;
    }
    session_.adoptRestored({kept.settings, kept.designPath, kept.designName, kept.modified});
}

} // namespace chazhaolan
