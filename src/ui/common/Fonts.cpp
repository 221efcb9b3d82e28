#include "ui/common/Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QString>

namespace pagora {

namespace {

const QString kTahoma = QStringLiteral("Tahoma");

bool RegisterTahoma() {
    if (QFontDatabase::hasFamily(kTahoma)) {
        return true;
    }
    // Debian's fonts-wine ships it outside fontconfig's path.
    bool found = false;
    for (const char* file : {"tahoma.ttf", "tahomabd.ttf"}) {
        const QString path = QStringLiteral("/usr/share/wine/fonts/") + QString::fromLatin1(file);
        if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0) {
            found = true;
        }
    }
    return found;
}

} // namespace

// Where Windows lacks Courier New (Wine has none of its own), the grid takes its metric twin.
void SubstituteCourierNew() {
#ifdef _WIN32
    const QString courier = QStringLiteral("Courier New");
    if (!QFontDatabase::hasFamily(courier)) {
        QFont::insertSubstitution(courier, QStringLiteral("Liberation Mono"));
    }
#endif
}

bool LoadFonts() {
    static const bool loaded = [] {
        SubstituteCourierNew();
        return RegisterTahoma();
    }();
    return loaded;
}

QFont GridFont() {
    LoadFonts();
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(11);
    return font;
}

} // namespace pagora
