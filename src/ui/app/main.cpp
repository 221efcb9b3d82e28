// The program entry: reads the command line, builds the controller catalogue, starts the
// application and runs the main window until it closes.
#include "ui/app/ConsoleOutput.h"
#include "ui/app/TPagoraApplication.h"
#include "ui/app/ViewerArguments.h"
#include "ui/common/Messages.h"
#include "ui/window/TMainFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QMetaObject>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const pagora::ViewerArguments arguments =
        pagora::ParseViewerArguments(std::vector<std::string>(argv + 1, argv + argc));
    // What needs no window is told before there is one, and without a display.
    if (!arguments.Error.empty() || arguments.Help || arguments.Version) {
        pagora::UseParentConsole();
    }
    if (!arguments.Error.empty()) {
        std::fprintf(stderr, "avr-pagora: %s (avr-pagora --help)\n", arguments.Error.c_str());
        return pagora::kViewerUsage;
    }
    if (arguments.Help) {
        std::fputs(pagora::ViewerHelpText().c_str(), stdout);
        return 0;
    }
    if (arguments.Version) {
        std::fputs("avr-pagora " PAGORA_VERSION "\n", stdout);
        return 0;
    }
    // The controller's name in any letter case ("ATmega328P"), where it names one part: from
    // here on by the catalogue's spelling, which the chooser lists.
    const std::optional<std::string> controller =
        arguments.Controller ? pagora::ControllerNamed(*arguments.Controller) : std::nullopt;
    if (arguments.Controller && !controller) {
        pagora::UseParentConsole();
        std::fprintf(stderr,
                     "avr-pagora: unknown controller \"%s\" (pagora-info --list-controllers "
                     "gives the names)\n",
                     arguments.Controller->c_str());
        return pagora::kViewerUsage;
    }

    pagora::TPagoraApplication app(argc, argv);
    // The file's name as the system gave it (on Windows in full Unicode), read again from the
    // arguments that Qt has left.
    std::vector<std::string> left;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        left.push_back(argument.toStdString());
    }
    const std::optional<std::string> file = pagora::ParseViewerArguments(left).File;
    app.LoadGermanTranslations();
    app.LoadFonts();
    pagora::TMainFrm window;
    window.show();
    if (file || arguments.Controller) {
        // Once the window stands: the file as the open dialog would open it, then the
        // controller as if chosen in the chooser.
        QMetaObject::invokeMethod(&window, "OpenFromCommandLine", Qt::QueuedConnection,
                                  Q_ARG(QString, file ? QString::fromStdString(*file) : QString()),
                                  Q_ARG(QString, QString::fromStdString(controller.value_or(""))));
    }
    return app.exec();
}
