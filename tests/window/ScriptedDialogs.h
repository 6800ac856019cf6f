// A UserDialogs for tests: answers are queued in advance and every request is recorded, so a test
// can say "answer No, then choose /tmp/x/Rex.dg4" and check each message's text and buttons.
#pragma once

#include "controls/UserDialogs.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace velmaro {

class ScriptedDialogs : public UserDialogs {
public:
    // Queued answers, taken in order by the dialog of the matching kind.
    std::deque<MessageButton> messageAnswers;
    std::deque<std::optional<QString>> fileAnswers;
    std::deque<std::optional<QString>> folderAnswers;
    std::deque<std::optional<ColourDialogResult>> colourAnswers;
    std::deque<std::optional<FontChoice>> fontAnswers;

    // What was asked, in order.
    std::vector<MessageRequest> messages;
    std::vector<FileDialogRequest> fileRequests;
    std::vector<FolderDialogRequest> folderRequests;
    std::vector<ColourDialogRequest> colourRequests;
    std::vector<FontChoice> fontRequests;

    // Runs as each message is shown, to look at the program while the message is up.
    std::function<void(const MessageRequest &)> whileMessageShows;

    MessageButton message(const MessageRequest &request) override
    {
        messages.push_back(request);
        if (whileMessageShows)
            whileMessageShows(request);
        if (messageAnswers.empty())
            return request.defaultButton; // an unscripted message is answered as Enter would
        const MessageButton answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }

    std::optional<QString> chooseFile(const FileDialogRequest &request) override
    {
        fileRequests.push_back(request);
        return take(fileAnswers);
    }

    std::optional<QString> chooseFolder(const FolderDialogRequest &request) override
    {
        folderRequests.push_back(request);
        return take(folderAnswers);
    }

    std::optional<ColourDialogResult> chooseColour(const ColourDialogRequest &request) override
    {
        colourRequests.push_back(request);
        return take(colourAnswers);
    }

    std::optional<FontChoice> chooseFont(const FontChoice &initial) override
    {
        fontRequests.push_back(initial);
        return take(fontAnswers);
    }

    // The window named as the owner of the dialogs.
    QWidget *owner = nullptr;
    void setOwnerWindow(QWidget *window) override { owner = window; }

private:
    // An unscripted dialog is cancelled.
    template <typename T>
    static T take(std::deque<T> &answers)
    {
        T answer;
        if (!answers.empty()) {
            answer.swap(answers.front());
            answers.pop_front();
        }
        return answer;
    }
};

} // namespace velmaro
