// SPDX-License-Identifier: MIT
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include <QStringList>

#include "core/design_core.h"
#include "ui/platform_services.h"

// The save question the window asks about the design `name` (empty: the
// unnamed design).
inline QString questionFor(const QString &name)
{
    return QString::fromStdString(chazhaolan::core::saveQuestion(name.toStdString()));
}

// Records what the window asks of the desktop and answers colour requests,
// file dialogs and save questions from a script, so that no test opens a modal box, a dialog or a browser.
class FakePlatformServices : public chazhaolan::PlatformServices {
public:
    struct Message {
        chazhaolan::MessageKind kind;
        QString title;
        QString text;
    };
    struct ColourRequest {
        QColor initial;
        chazhaolan::CustomColours customColours;
    };

    void copyText(const QString &text) override { copied.append(text); }
    void openUrl(const QString &address) override { opened.append(address); }
    std::optional<chazhaolan::ColourChoice>
    pickColour(const QColor &initial, const chazhaolan::CustomColours &customColours) override
    {
        colourRequests.push_back({initial, customColours});
        if (colourAnswers.empty())
            return std::nullopt;
        const std::optional<chazhaolan::ColourChoice> answer = colourAnswers.front();
        colourAnswers.pop_front();
        return answer;
    }
    void showMessage(chazhaolan::MessageKind kind, const QString &title,
                     const QString &text) override
    {
        messages.push_back({kind, title, text});
    }
    void deleteFile(const QString &name) override { deleted.append(name); }
    std::optional<QString> chooseDesignToOpen(const QString &folder) override
    {
        openFolders.append(folder);
        return next(openAnswers);
    }
    std::optional<QString> chooseDesignToSave(const QString &suggestedPath) override
    {
        saveSuggestions.append(suggestedPath);
        return next(saveAnswers);
    }
    chazhaolan::SaveChangesAnswer askToSaveChanges(const QString &question) override
    {
        questions.append(question);
        if (whileAsking)
            whileAsking();
        if (questionAnswers.empty())
            return chazhaolan::SaveChangesAnswer::Cancel;
        const chazhaolan::SaveChangesAnswer answer = questionAnswers.front();
        questionAnswers.pop_front();
        return answer;
    }

    bool askToOverwrite(const QString &question) override
    {
        overwriteQuestions.append(question);
        if (overwriteAnswers.empty())
            return false;
        const bool answer = overwriteAnswers.front();
        overwriteAnswers.pop_front();
        return answer;
    }

    QStringList copied;
    QStringList opened;
    QStringList deleted;
    std::vector<Message> messages;
    std::vector<ColourRequest> colourRequests;
    // The answers of the coming colour dialogs, in order; nullopt is a cancel.
    std::deque<std::optional<chazhaolan::ColourChoice>> colourAnswers;

    QStringList openFolders;     // the folder each open dialog started in
    QStringList saveSuggestions; // the path each save dialog started with
    QStringList questions;       // the text of each save question
    // Run while a save question is open, before it is answered.
    std::function<void()> whileAsking;
    // The answers of the coming open and save dialogs (nullopt: cancelled;
    // none left: cancelled) and of the save questions (none left: 取消).
    std::deque<std::optional<QString>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<chazhaolan::SaveChangesAnswer> questionAnswers;
    // The text of each question before a changed or gone file is written
    // over, and the coming answers (true: 保存; none left: 取消).
    QStringList overwriteQuestions;
    std::deque<bool> overwriteAnswers;

private:
    static std::optional<QString> next(std::deque<std::optional<QString>> &answers)
    {
        if (answers.empty())
            return std::nullopt;
        const std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
