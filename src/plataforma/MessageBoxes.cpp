/*
 * Sends every message box to the boxes set with setMessageBoxes, else to a fallback that starts as
 * a log-only implementation; RecordingMessageBoxes keeps each box shown and answers questions from
 * a queue.
 */
#include "MessageBoxes.h"

#include "Processo.h"

namespace plataforma {

namespace {

// Without windows (a tool, a worker, before the application object exists) a box can only
// be written down; a question is answered No, so nothing irreversible follows from it.
class WithoutWindows : public MessageBoxes {
public:
    bool show(Kind kind, const QString& caption, const QString& text) override {
        qWarning("%s: %s", qPrintable(caption), qPrintable(text));
        return kind != Kind::Question;
    }
};

// A reference to a function-local static, so setDefaultMessageBoxes can replace the fallback.
MessageBoxes*& fallback() {
    static WithoutWindows w;
    static MessageBoxes* f = &w;
    return f;
}

MessageBoxes*& current() {
    static MessageBoxes* c = nullptr;
    return c;
}

}  // namespace

void MessageBoxes::plain(const QString& text) {
    show(Kind::Plain, applicationTitle(), text);
}

// The kind and both button labels are dropped; the box is shown as a plain question.
bool MessageBoxes::ask(Kind, const QString& caption, const QString& text, const QString&, const QString&) {
    return show(Kind::Question, caption, text);
}

// A provider set with setMessageBoxes takes precedence over the fallback.
MessageBoxes& mensagens() { return current() ? *current() : *fallback(); }

void setDefaultMessageBoxes(MessageBoxes* boxes) { fallback() = boxes; }

// Returns the previous provider so the caller can restore it afterwards.
MessageBoxes* setMessageBoxes(MessageBoxes* boxes) {
    MessageBoxes* old = current();
    current() = boxes;
    return old;
}

bool RecordingMessageBoxes::show(Kind kind, const QString& caption, const QString& text) {
    shown.append({kind, caption, text, {}});
    if (onShow) onShow(shown.last());
    if (kind != Kind::Question) return true;
    // Queued answers are used in order; with answers {true, false}, a third question gets
    // defaultAnswer.
    return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
}

bool RecordingMessageBoxes::ask(Kind kind, const QString& caption, const QString& text, const QString& first,
                                const QString& second) {
    shown.append({kind, caption, text, {first, second}});
    if (onShow) onShow(shown.last());
    return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
}

}  // namespace plataforma
