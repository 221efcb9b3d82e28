#include "ui/dialogs/TSearchFrm.h"

#include "pages/ByteSearch.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace pagora {

TSearchFrm::TSearchFrm(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("SearchFrm"));
    setWindowTitle(QStringLiteral("Suchen"));

    edtSearch = new QLineEdit(this);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    edtSearch->setAccessibleName(QStringLiteral("Suchbegriff"));
    rbHex = new QRadioButton(QStringLiteral("&Hex-Bytes"), this);
    rbHex->setObjectName(QStringLiteral("rbHex"));
    rbHex->setChecked(true);
    rbText = new QRadioButton(QStringLiteral("&Text"), this);
    rbText->setObjectName(QStringLiteral("rbText"));
    btnNext = new QPushButton(QStringLiteral("&Weitersuchen"), this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnPrevious = new QPushButton(QStringLiteral("&Zurück"), this);
    btnPrevious->setObjectName(QStringLiteral("btnPrevious"));
    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));

    connect(btnNext, &QPushButton::clicked, this, [this] { Q_EMIT SearchRequested(false); });
    connect(btnPrevious, &QPushButton::clicked, this, [this] { Q_EMIT SearchRequested(true); });
    connect(edtSearch, &QLineEdit::returnPressed, this, [this] { Q_EMIT SearchRequested(false); });
    connect(edtSearch, &QLineEdit::textEdited, this, [this] { SetResult(QString()); });

    auto* kinds = new QHBoxLayout;
    kinds->addWidget(rbHex);
    kinds->addWidget(rbText);
    kinds->addStretch();
    auto* layout = new QGridLayout(this);
    layout->addWidget(edtSearch, 0, 0);
    layout->addWidget(btnNext, 0, 1);
    layout->addLayout(kinds, 1, 0);
    layout->addWidget(btnPrevious, 1, 1);
    layout->addWidget(lblResult, 2, 0, 1, 2);
    resize(360, sizeHint().height());
}

void TSearchFrm::ShowInFront() {
    show();
    raise();
    activateWindow();
    edtSearch->setFocus();
    edtSearch->selectAll();
}

std::optional<std::vector<std::uint8_t>> TSearchFrm::Pattern() {
    if (rbHex->isChecked()) {
        std::optional<std::vector<std::uint8_t>> bytes =
            SearchHexBytes(edtSearch->text().toStdString());
        if (!bytes) {
            SetResult(QStringLiteral("Keine Hex-Bytes: zwei Ziffern je Byte, etwa DE AD BE EF"));
        }
        return bytes;
    }
    const std::u32string text = edtSearch->text().toStdU32String();
    std::optional<std::vector<std::uint8_t>> bytes = SearchTextBytes(text);
    if (!bytes) {
        SetResult(QStringLiteral("Kein Text, der aus Bytes besteht"));
    }
    return bytes;
}

void TSearchFrm::SetResult(const QString& text) {
    lblResult->setText(text);
}

void TSearchFrm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace pagora
