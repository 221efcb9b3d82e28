#pragma once

#include "ui_TAboutDlg.h"

#include <QDialog>
#include <QString>

class QLabel;

namespace pagora {

// The about box: provider, authors, version, disclaimer and two web links. Its controls
// (Label1 to Label11, Image1, Bevel1, Bevel2, btnOK) are laid out in TAboutDlg.ui.
class TAboutDlg : public QDialog, private Ui::TAboutDlg {
    Q_OBJECT

public:
    // The property of a link label that holds its target. The target is never shown as a
    // tool tip, and the visible text is never used as the target.
    static constexpr const char* kHintProperty = "hint";

    static constexpr const char* kProviderAddress = "https://avr-pagora.example.org/";
    static constexpr const char* kForumAddress =
        "https://avr-pagora.example.org/forum/programme-und-tools";

    explicit TAboutDlg(QWidget* parent = nullptr);

    // Runs the box modally over `parent`; it is freed in any case.
    static void ShowAbout(QWidget* parent);

    // The click of both link labels: opens the sender's hint. The box stays open.
    void Label3Click(QLabel* sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes a label a link to `target`: its hint, the palette's link colour, underlined, the
    // hand cursor, its click.
    void MakeLink(QLabel& label, const QString& target);
};

} // namespace pagora
