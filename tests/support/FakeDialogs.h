// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Dialogs.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Records what the game asked of the player and answers from a script.
class FakeDialogs : public IDialogs {
public:
    struct Message {
        QString text;
        QString title;
        Icon icon;
    };
    std::vector<Message> messages;
    QStringList prompts;
    QStringList promptTitles;
    std::vector<Beep> beeps;
    QStringList fileCaptions;

    QStringList choiceTexts;
    std::vector<QStringList> choiceButtons; // the choices each box offered
    int32_t choiceToMake = 0; // the answer to every choice box

    QString nameToType; // the answer to the next input box
    std::function<void()> onInputBox; // runs as an input box shows, before it is answered
    QString fileToChoose; // the answer to the next file dialog

    void MessageBox(const QString& text, const QString& title, Icon icon) override
    {
        messages.push_back({ text, title, icon });
    }
    int32_t Choose(const QString& text, const QString&, const QStringList& choices) override
    {
        choiceTexts << text;
        choiceButtons.push_back(choices);
        return choiceToMake;
    }
    QString InputBox(const QString& prompt, const QString& title) override
    {
        prompts << prompt;
        promptTitles << title;
        if (onInputBox) onInputBox();
        return nameToType;
    }
    void MakeBeep(Beep kind) override { beeps.push_back(kind); }
    QString OpenFileName(const QString& caption, const QString&, const QString&) override
    {
        fileCaptions << caption;
        return fileToChoose;
    }
    QString SaveFileName(const QString& caption, const QString&, const QString&) override
    {
        fileCaptions << caption;
        return fileToChoose;
    }
    QStringList suggestedNames; // the names save dialogs offered
    QString SaveFileNameAs(
        const QString& caption, const QString& typeName, const QString& pattern, const QString& suggestedName) override
    {
        suggestedNames << suggestedName;
        return SaveFileName(caption, typeName, pattern);
    }
};
