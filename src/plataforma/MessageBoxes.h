#pragma once
// Every message the program shows goes through one interface, so tests can read what was
// shown and answer the questions.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace plataforma {

class MessageBoxes {
public:
    enum class Kind { Warning, Information, Question, Error, Plain };
    virtual ~MessageBoxes() = default;
    // Shows a box; for questions, true means the user answered Yes.
    virtual bool show(Kind kind, const QString& caption, const QString& text) = 0;

    void warning(const QString& caption, const QString& text) { show(Kind::Warning, caption, text); }
    void information(const QString& caption, const QString& text) {
        show(Kind::Information, caption, text);
    }
    bool question(const QString& caption, const QString& text) {
        return show(Kind::Question, caption, text);
    }
    void error(const QString& caption, const QString& text) { show(Kind::Error, caption, text); }
    // A choice between two buttons with captions of their own ("&Recarregar"); true for the
    // first. Boxes that cannot name buttons ask it as a Yes/No question.
    virtual bool ask(Kind kind, const QString& caption, const QString& text, const QString& first,
                     const QString& second);
    // The plain box: OK only, no icon, the application's title as caption.
    void plain(const QString& text);
};

// The boxes in use: those a test installed, else the default ones (real message boxes once
// the application object of the windows exists).
MessageBoxes& mensagens();
// The boxes shown when nobody replaced them; ownership stays with the caller.
void setDefaultMessageBoxes(MessageBoxes* boxes);
// Replaces the boxes (tests); returns the previous ones. Ownership stays with the caller.
MessageBoxes* setMessageBoxes(MessageBoxes* boxes);

// Records every box and answers questions from a queue (default: the given answer).
class RecordingMessageBoxes : public MessageBoxes {
public:
    struct Shown {
        Kind kind;
        QString caption;
        QString text;
        QStringList buttons;  // the captions of a choice (ask)
    };
    bool show(Kind kind, const QString& caption, const QString& text) override;
    // Recorded with its buttons and answered from the same queue as the questions.
    bool ask(Kind kind, const QString& caption, const QString& text, const QString& first,
             const QString& second) override;

    QList<Shown> shown;
    QList<bool> answers;       // answers to the next questions, in order
    bool defaultAnswer = true;
    std::function<void(const Shown&)> onShow;  // runs while the box "is open"
    void clear() { shown.clear(); }
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
};

// Installs a recorder for the lifetime of the scope (tests).
class ScopedMessageBoxes {
public:
    ScopedMessageBoxes() : m_previous(setMessageBoxes(&boxes)) {}
    ~ScopedMessageBoxes() { setMessageBoxes(m_previous); }
    RecordingMessageBoxes boxes;

private:
    MessageBoxes* m_previous;
};

}  // namespace plataforma
