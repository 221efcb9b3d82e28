#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pagora {

// "Suchen": a small window of its own beside the main window, for hexadecimal bytes ("DE AD BE
// EF", blanks optional) or text as the character columns show it. Return and "Weitersuchen"
// find the next occurrence, "Zurück" the one before; the window stays open, and its line below
// says what came of the last search (nothing found, or a pattern that is none). Escape closes
// it.
class TSearchFrm : public QWidget {
    Q_OBJECT
public:
    explicit TSearchFrm(QWidget* parent = nullptr);
    // Shows the window in front, its pattern selected for typing anew.
    void ShowInFront();

    // The bytes to find as typed; nothing when they are none (then the result line says why).
    std::optional<std::vector<std::uint8_t>> Pattern();
    // What came of the last search; empty: nothing to say.
    void SetResult(const QString& text);

    // Controls.
    QLineEdit* edtSearch = nullptr;
    QRadioButton* rbHex = nullptr;
    QRadioButton* rbText = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnPrevious = nullptr;
    QLabel* lblResult = nullptr;

Q_SIGNALS:
    // A search asked for: forward, or backward.
    void SearchRequested(bool backward);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace pagora
