#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace pagora::test {

// The text of a HEX file made of 16-byte records below 64 KiB (45 characters a line, CR LF)
// whose records on the given lines (counted from 1) state a wrong checksum.
inline std::string WithWrongChecksums(std::string text, std::initializer_list<int> lines) {
    constexpr std::size_t kLineLength = 45; // ":10AAAA00", 32 digits, the checksum, CR LF
    for (const int line : lines) {
        char& digit = text[(static_cast<std::size_t>(line) - 1) * kLineLength + 42];
        digit = digit == '0' ? '1' : '0';
    }
    return text;
}

#ifdef _WIN32
// The settings of a window test run on Windows: for as long as the object lives,
// HKEY_CURRENT_USER is, in this process, a key of the run's own
// (HKEY_CURRENT_USER\Software\AVR-Pagora test ui-<process>, beside the other test processes'
// keys and below no parent key of theirs, which one of them could delete as another creates its
// key there), so that no test reads or writes the user's own settings, whether CTest or a person
// runs it; the key goes afterwards.
// PAGORA_QTEST_MAIN makes one for the whole run.
class PrivateSettingsFolder {
public:
    PrivateSettingsFolder()
        : path_(L"Software\\AVR-Pagora test ui-" + std::to_wstring(GetCurrentProcessId())) {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key_, nullptr) != ERROR_SUCCESS ||
            RegOverridePredefKey(HKEY_CURRENT_USER, key_) != ERROR_SUCCESS) {
            qFatal("cannot make a registry key of the test's own");
        }
        current_ = this;
    }
    ~PrivateSettingsFolder() {
        current_ = nullptr;
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        RegCloseKey(key_);
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    }
    PrivateSettingsFolder(const PrivateSettingsFolder&) = delete;
    PrivateSettingsFolder& operator=(const PrivateSettingsFolder&) = delete;

    // Empties the store: every key the program made below the run's own.
    void Clear() const { RegDeleteTreeW(key_, nullptr); }
    static PrivateSettingsFolder& Current() {
        if (current_ == nullptr) {
            qFatal("no private settings key: start the test with PAGORA_QTEST_MAIN");
        }
        return *current_;
    }

private:
    std::wstring path_;
    HKEY key_ = nullptr;
    static inline PrivateSettingsFolder* current_ = nullptr;
};
#else
// The settings and runtime folders of a window test run: for as long as the object lives,
// XDG_CONFIG_HOME and XDG_RUNTIME_DIR name two folders inside one fresh temporary folder, so
// that no test reads or writes the user's own settings, whether CTest or a person runs it.
// PAGORA_QTEST_MAIN makes one for the whole run.
class PrivateSettingsFolder {
public:
    PrivateSettingsFolder()
        : savedConfig_(qgetenv("XDG_CONFIG_HOME")), savedRuntime_(qgetenv("XDG_RUNTIME_DIR")),
          hadConfig_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")),
          hadRuntime_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        if (!root_.isValid()) {
            qFatal("cannot create a temporary folder for the settings");
        }
        const QString runtime = root_.filePath(QStringLiteral("runtime"));
        QDir().mkpath(ConfigHome());
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(ConfigHome()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        current_ = this;
    }
    ~PrivateSettingsFolder() {
        current_ = nullptr;
        Restore("XDG_CONFIG_HOME", hadConfig_, savedConfig_);
        Restore("XDG_RUNTIME_DIR", hadRuntime_, savedRuntime_);
    }
    PrivateSettingsFolder(const PrivateSettingsFolder&) = delete;
    PrivateSettingsFolder& operator=(const PrivateSettingsFolder&) = delete;

    // The folder XDG_CONFIG_HOME names; the store is avr-pagora/settings.json in it.
    QString ConfigHome() const { return root_.filePath(QStringLiteral("config")); }
    // Empties the store: what the program wrote below the private folder goes, nothing else.
    void Clear() const {
        QDir(ConfigHome()).removeRecursively();
        QDir().mkpath(ConfigHome());
    }
    // The folder of this run (made by PAGORA_QTEST_MAIN).
    static PrivateSettingsFolder& Current() {
        if (current_ == nullptr) {
            qFatal("no private settings folder: start the test with PAGORA_QTEST_MAIN");
        }
        return *current_;
    }

private:
    static void Restore(const char* name, bool had, const QByteArray& value) {
        if (had) {
            qputenv(name, value);
        } else {
            qunsetenv(name);
        }
    }

    QTemporaryDir root_;
    QByteArray savedConfig_;
    QByteArray savedRuntime_;
    bool hadConfig_;
    bool hadRuntime_;
    static inline PrivateSettingsFolder* current_ = nullptr;
};
#endif

// Whether the test runs under Wine rather than on Windows itself. Wine's free Tahoma, as Qt's
// FreeType engine hints it there, is about 6 % wider than Windows' own, so the checks that the
// fixed dialog layouts hold their texts measure Windows' and Linux' fonts only.
inline bool RunningUnderWine() {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

// A dark desktop's palette (as Adwaita-dark gives it) on the whole application for as long as
// the object lives; the palette before comes back after it.
class DarkPalette {
public:
    DarkPalette() : saved_(QApplication::palette()) {
        QPalette dark;
        const QColor window(0x35, 0x35, 0x35);
        const QColor text(0xEE, 0xEE, 0xEC);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            dark.setColor(group, QPalette::Window, window);
            dark.setColor(group, QPalette::WindowText, text);
            dark.setColor(group, QPalette::Base, QColor(0x2D, 0x2D, 0x2D));
            dark.setColor(group, QPalette::AlternateBase, window);
            dark.setColor(group, QPalette::Text, text);
            dark.setColor(group, QPalette::Button, window);
            dark.setColor(group, QPalette::ButtonText, text);
            dark.setColor(group, QPalette::Highlight, QColor(0x15, 0x53, 0x9E));
            dark.setColor(group, QPalette::HighlightedText, Qt::white);
            dark.setColor(group, QPalette::Link, QColor(0x8A, 0xB4, 0xF8));
            dark.setColor(group, QPalette::ToolTipBase, window);
            dark.setColor(group, QPalette::ToolTipText, text);
        }
        QApplication::setPalette(dark);
    }
    ~DarkPalette() { QApplication::setPalette(saved_); }
    DarkPalette(const DarkPalette&) = delete;
    DarkPalette& operator=(const DarkPalette&) = delete;

private:
    QPalette saved_;
};

// The lightness of the darkest and of the lightest pixel in a rectangle of an image.
inline std::pair<int, int> LightnessRange(const QImage& image, const QRect& area) {
    int darkest = 255;
    int lightest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int lightness = image.pixelColor(x, y).lightness();
            darkest = std::min(darkest, lightness);
            lightest = std::max(lightest, lightness);
        }
    }
    return {darkest, lightest};
}

// Renders a widget into an image at one pixel per pixel, whatever the screen's scale factor.
inline QImage Render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    widget.render(&image);
    return image;
}

// Answers the next modal widget that shows: `answer` gets it and must close it. The widget is
// seen by its Show event, which a modal dialog or box sends the moment it is shown, and
// answered from its own event loop, once that runs: the answerer never looks too early or too
// late. Nothing it answers can block the test:
// - a modal that is still open after its answer fails the test, with the answer's file and line
//   and the modal's class, and is closed;
// - so is one that shows while the answer runs (a warning the answer did not expect), unless an
//   answerer armed later waits for it;
// - an answerer that has seen no modal after kAnswerPatienceMs of the event loop gives up: it
//   fails its test (when that is still running), and closes whatever modal is open by then
//   without its having been seen.
class ModalAnswerer : public QObject {
public:
    static constexpr int kAnswerPatienceMs = 20000;

    ModalAnswerer(std::function<void(QWidget*)> answer, const char* file, int line,
                  int patienceMs = kAnswerPatienceMs)
        : answer_(std::move(answer)), file_(file), line_(line),
          testFunction_(QTest::currentTestFunction() != nullptr ? QTest::currentTestFunction()
                                                                : "") {
        qApp->installEventFilter(this);
        Armed().push_back(this);
        QTimer::singleShot(patienceMs, this, [this] { GiveUp(); });
    }
    ~ModalAnswerer() override { std::erase(Armed(), this); }
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow() || !widget->isModal()) {
            return false;
        }
        if (answering_) {
            if (NewestWaiting() != nullptr) {
                return false; // an answerer armed within the answer takes it
            }
            // A modal the answer did not expect: it would block the answer for ever.
            QTimer::singleShot(0, this, [this, guard = QPointer<QWidget>(widget)] {
                Fail(QStringLiteral("a %1 showed while the answer ran")
                         .arg(QString::fromLatin1(guard ? guard->metaObject()->className() : "")));
                Close(guard);
            });
            return false;
        }
        if (claimed_ || NewestWaiting() != this) {
            return false; // answered already, or the newest answerer's to answer
        }
        claimed_ = true;
        modal_ = widget;
        QTimer::singleShot(0, this, [this] { Answer(); });
        return false;
    }

private:
    static std::vector<ModalAnswerer*>& Armed() {
        static std::vector<ModalAnswerer*> armed;
        return armed;
    }
    // The answerer armed last of those that have not seen their modal yet.
    static ModalAnswerer* NewestWaiting() {
        for (auto it = Armed().rbegin(); it != Armed().rend(); ++it) {
            if (!(*it)->claimed_ && !(*it)->gaveUp_) {
                return *it;
            }
        }
        return nullptr;
    }

    void Answer() {
        if (!modal_.isNull()) {
            answering_ = true;
            answer_(modal_.data());
            answering_ = false;
            if (!modal_.isNull() && modal_->isVisible()) {
                Fail(QStringLiteral("the answer left the %1 open")
                         .arg(QString::fromLatin1(modal_->metaObject()->className())));
                Close(modal_);
            }
        }
        deleteLater();
    }

    void GiveUp() {
        if (claimed_) {
            return; // seen, and being answered
        }
        gaveUp_ = true;
        QWidget* missed = QApplication::activeModalWidget();
        Fail(missed != nullptr ? QStringLiteral("a %1 was open without its Show being seen")
                                     .arg(QString::fromLatin1(missed->metaObject()->className()))
                               : QStringLiteral("no modal widget showed"));
        Close(missed);
        deleteLater();
    }

    // Fails the test that armed the answerer, when it is still the one running.
    void Fail(const QString& what) const {
        const char* running = QTest::currentTestFunction();
        if (running == nullptr || testFunction_ != running) {
            qWarning("answerer of %s (%s:%d): %s", testFunction_.constData(), file_, line_,
                     qPrintable(what));
            return;
        }
        QTest::qFail(qPrintable(QStringLiteral("modal answerer: ") + what), file_, line_);
    }

    static void Close(QWidget* widget) {
        if (widget == nullptr) {
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(widget)) {
            dialog->reject();
        } else {
            widget->close();
        }
    }

    std::function<void(QWidget*)> answer_;
    const char* file_;
    int line_;
    QByteArray testFunction_;
    QPointer<QWidget> modal_;
    bool claimed_ = false; // a modal was seen and is being (or has been) answered
    bool answering_ = false;
    bool gaveUp_ = false;
};

// Runs `answer` on the next modal widget as soon as it shows, so a modal box never blocks a
// test. `answer` gets the modal widget and must close it (ModalAnswerer).
inline void AnswerNextModal(std::function<void(QWidget*)> answer,
                            std::source_location where = std::source_location::current(),
                            int patienceMs = ModalAnswerer::kAnswerPatienceMs) {
    new ModalAnswerer(std::move(answer), where.file_name(), static_cast<int>(where.line()),
                      patienceMs); // deletes itself once done
}

// Chooses a file in an open dialog as a user does: the filter, then the file's path typed into
// the file name field, then "Öffnen". QFileDialog::selectFile does not write the field while
// the field has the keyboard focus (which depends on when the dialog's window became active),
// and accept() with an empty field leaves the dialog open: here the field is written in every
// case, and what the dialog will hand over is checked before it is accepted.
inline void ChooseInOpenDialog(QWidget* modal, const QString& nameFilter, const QString& path) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    QVERIFY2(dialog != nullptr, modal->metaObject()->className());
    if (!nameFilter.isEmpty()) {
        QVERIFY2(dialog->nameFilters().contains(nameFilter), qPrintable(nameFilter));
        dialog->selectNameFilter(nameFilter);
    }
    dialog->selectFile(path); // its folder
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(field != nullptr);
    field->setText(path);
    QCOMPARE(dialog->selectedFiles(), QStringList{path});
    static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept: as "Öffnen" does
}

// Answers the next message box with its first button and hands back what it said.
struct SeenBox {
    bool shown = false;
    QString title;
    QString text;
    QString informativeText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    // Lines of the message (informative text, else the text) wider than its label shows them,
    // measured in the label's font: each such line breaks or is cut.
    QStringList brokenLines;
    // With a heading: the heading's label ends above the message's.
    bool headingAbove = false;
};

inline QLabel* LabelShowing(QMessageBox& box, const QString& text) {
    for (QLabel* label : box.findChildren<QLabel*>()) {
        if (label->isVisible() && label->text() == text) {
            return label;
        }
    }
    return nullptr;
}

// Where the box lays its texts out, as it is shown.
inline void MeasureBox(QMessageBox& box, SeenBox& seen) {
    const bool headed = !box.informativeText().isEmpty();
    const QString message = headed ? box.informativeText() : box.text();
    QLabel* label = LabelShowing(box, message);
    if (label == nullptr) {
        seen.brokenLines << message;
        return;
    }
    const QFontMetrics metrics(label->font());
    for (const QString& line : message.split(QLatin1Char('\n'))) {
        if (metrics.horizontalAdvance(line) > label->contentsRect().width()) {
            seen.brokenLines << line;
        }
    }
    if (headed) {
        const QLabel* heading = LabelShowing(box, box.text());
        seen.headingAbove = heading != nullptr && heading->geometry().bottom() < label->y();
    }
}

inline void AnswerNextMessageBox(SeenBox& seen,
                                 std::source_location where = std::source_location::current()) {
    AnswerNextModal(
        [&seen](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box == nullptr) {
                modal->close();
                return;
            }
            seen.shown = true;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.informativeText = box->informativeText();
            seen.icon = box->icon();
            seen.buttons = static_cast<int>(box->buttons().size());
            MeasureBox(*box, seen);
            if (box->buttons().isEmpty()) {
                box->close();
            } else {
                box->buttons().first()->click();
            }
        },
        where);
}

} // namespace pagora::test

// QTEST_MAIN with the run's settings and runtime folders made private before the application.
#define PAGORA_QTEST_MAIN(TestObject)                                                              \
    QTEST_MAIN_WRAPPER(TestObject, const pagora::test::PrivateSettingsFolder privateSettings;      \
                       QTEST_MAIN_SETUP())
