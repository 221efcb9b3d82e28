#include "ui/symbols/TSymbolListFrm.h"

#include "ui/common/ToolWindow.h"
#include "ui/symbols/TSymbolTableModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace pagora {

TSymbolListFrm::TSymbolListFrm(QWidget* parent)
    : QWidget(parent, Qt::Tool), model_(new TSymbolTableModel(this)),
      proxy_(new QSortFilterProxyModel(this)) {
    setObjectName(QStringLiteral("SymbolListFrm"));
    setWindowTitle(QStringLiteral("Symbole"));
    resize(380, 420);

    proxy_->setSourceModel(model_);
    proxy_->setSortRole(TSymbolTableModel::kSortRole);
    proxy_->setFilterKeyColumn(TSymbolTableModel::kName);
    proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    proxy_->setSortCaseSensitivity(Qt::CaseInsensitive);

    edtFilter = new QLineEdit(this);
    edtFilter->setObjectName(QStringLiteral("edtFilter"));
    edtFilter->setPlaceholderText(QStringLiteral("Name filtern"));
    edtFilter->setClearButtonEnabled(true);
    connect(edtFilter, &QLineEdit::textChanged, proxy_,
            &QSortFilterProxyModel::setFilterFixedString);
    edtFilter->installEventFilter(this);
    edtFilter->setAccessibleName(QStringLiteral("Name filtern"));

    lvSymbols = new QTableView(this);
    lvSymbols->setObjectName(QStringLiteral("lvSymbols"));
    lvSymbols->setAccessibleName(QStringLiteral("Symbole"));
    lvSymbols->setModel(proxy_);
    lvSymbols->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvSymbols->setSelectionMode(QAbstractItemView::SingleSelection);
    lvSymbols->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvSymbols->setTabKeyNavigation(false);
    lvSymbols->setWordWrap(false);
    lvSymbols->verticalHeader()->hide();
    lvSymbols->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lvSymbols->verticalHeader()->setDefaultSectionSize(lvSymbols->fontMetrics().height() + 4);
    QHeaderView* header = lvSymbols->horizontalHeader();
    header->setSectionResizeMode(TSymbolTableModel::kName, QHeaderView::Stretch);
    header->setSectionResizeMode(TSymbolTableModel::kAddress, QHeaderView::Interactive);
    header->setSectionResizeMode(TSymbolTableModel::kSize, QHeaderView::Interactive);
    header->setSectionResizeMode(TSymbolTableModel::kSection, QHeaderView::Interactive);
    header->resizeSection(TSymbolTableModel::kAddress, 70);
    header->resizeSection(TSymbolTableModel::kSize, 60);
    header->resizeSection(TSymbolTableModel::kSection, 80);
    // The largest first, as the file's symbols come.
    header->setSortIndicator(TSymbolTableModel::kSize, Qt::DescendingOrder);
    lvSymbols->setSortingEnabled(true);
    connect(lvSymbols, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { lvSymbolsChoose(index); });
    connect(lvSymbols, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { lvSymbolsChoose(index); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(edtFilter);
    layout->addWidget(lvSymbols);
}

void TSymbolListFrm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TSymbolListFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtFilter && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && proxy_->rowCount() > 0) {
        lvSymbols->setFocus();
        if (!lvSymbols->currentIndex().isValid()) {
            lvSymbols->setCurrentIndex(proxy_->index(0, 0));
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TSymbolListFrm::SetSymbols(const std::vector<TImageSymbol>* symbols) {
    model_->SetSymbols(symbols);
    if (symbols == nullptr || symbols->empty()) {
        hide(); // a file without symbols has no list to show
    }
}

std::ptrdiff_t TSymbolListFrm::SymbolAt(int row) const {
    const QModelIndex source = proxy_->mapToSource(proxy_->index(row, 0));
    return source.isValid() ? source.row() : -1;
}

void TSymbolListFrm::ChooseRow(int row) {
    lvSymbolsChoose(proxy_->index(row, 0));
}

void TSymbolListFrm::lvSymbolsChoose(const QModelIndex& index) {
    const QModelIndex source = proxy_->mapToSource(index);
    if (source.isValid()) {
        lvSymbols->selectRow(index.row());
        Q_EMIT SymbolChosen(static_cast<std::size_t>(source.row()));
    }
}

void TSymbolListFrm::ShowBeside(const QWidget& mainWindow) {
    pagora::ShowBeside(*this, mainWindow, placed_);
}

} // namespace pagora
