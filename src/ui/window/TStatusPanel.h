#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace pagora {

class TDocument;
class TStatusLayout;
class TUsageBar;

// The status panel at the window's foot (pnlStatus). At its foot the two usage bars, each with
// its name on the left and its percentage on the right: "Pages Benutzt:" (Label2), PaintBox1,
// Label3; "Flash-Speicher Benutzt:" (Label1; "EEPROM-Speicher Benutzt:" for an EEPROM image),
// pbPageStatus, Label4. Above them, while they have something to say, the RAM row of an ELF
// file ("RAM Benutzt:" and its figure, red when the program needs more than the SRAM) and above
// that the message line: what the last reload changed, where the image differs from a file it
// is compared with (each with its marks' colours for a legend), the records with a wrong checksum,
// a signature that is another part's, and the note on the followed file, side by side. The panel
// lays its rows out itself and tells its height whenever a row comes or goes; the bars keep their
// places at its foot. A text too long for the panel is elided, with the whole text as its tool tip.
class TStatusPanel : public QWidget {
    Q_OBJECT
public:
    explicit TStatusPanel(QWidget* parent = nullptr);

    // Shows what the document holds: the bars' shares of the chosen controller's memory the
    // image is laid onto, the RAM of an ELF file's program, what the last reload changed, the
    // wrong checksums and a signature of another part.
    void ShowDocument(const TDocument& document);
    // While the page map has the keyboard focus, the hint text of its page in the message line;
    // empty: none.
    void SetPageNote(const QString& text);
    // The symbol the focused byte belongs to ("Symbol: main + 0x12"); empty: none.
    void SetSymbolNote(const QString& text);
    // The note on the followed file in the message line; empty: none.
    void SetFollowNote(const QString& note);
    QString FollowNote() const { return note_; }

    // The height the shown rows take: 41 for the bars, and more for each row above them.
    int RowsHeight() const;
    QSize sizeHint() const override;

Q_SIGNALS:
    // The rows' height changed: a row came or went.
    void HeightChanged(int height);

private:
    // Shows a text in a label of the panel, or hides the label for an empty text.
    void SetText(QLabel* label, QString* whole, const QString& text);
    // After a row's text changed: laid out again, and the height told when it changed.
    void RowsChanged();

    TStatusLayout* layout_;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    TUsageBar* PaintBox1;
    TUsageBar* pbPageStatus;
    QLabel* lblRam;
    QLabel* lblRamUsed;
    QLabel* lblChanged;
    QLabel* lblCompare;
    QLabel* lblChecksum;
    QLabel* lblSignature;
    QLabel* lblBoot;
    QLabel* lblCollision;
    QLabel* lblPage;
    QLabel* lblSymbol;
    QLabel* lblMessage;
    // The whole texts, which their labels may show elided.
    QString ram_;
    QString changed_;
    QString compare_;
    QString checksum_;
    QString signature_;
    QString boot_;
    QString collision_;
    QString page_;
    QString symbol_;
    QString note_;
    int height_;
};

} // namespace pagora
