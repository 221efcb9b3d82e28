#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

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

// Runs `answer` on the next modal widget as soon as it shows, so a modal box never blocks a
// test. `answer` gets the modal widget and must close it.
inline void AnswerNextModal(std::function<void(QWidget*)> answer, int attempts = 200) {
    QTimer::singleShot(10, [answer = std::move(answer), attempts]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr) {
            answer(modal);
        } else if (attempts > 0) {
            AnswerNextModal(std::move(answer), attempts - 1);
        }
    });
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

inline void AnswerNextMessageBox(SeenBox& seen) {
    AnswerNextModal([&seen](QWidget* modal) {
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
    });
}

} // namespace pagora::test

// QTEST_MAIN with the run's settings and runtime folders made private before the application.
#define PAGORA_QTEST_MAIN(TestObject)                                                              \
    QTEST_MAIN_WRAPPER(TestObject, const pagora::test::PrivateSettingsFolder privateSettings;      \
                       QTEST_MAIN_SETUP())
