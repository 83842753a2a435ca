#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "UMain.h"

namespace {

// Exit status 1 when the text could not be written (a full disk, a closed pipe).
int Print(const std::string& text, std::FILE* stream, int status) {
    const bool written = std::fputs(text.c_str(), stream) >= 0 && std::fflush(stream) == 0;
    return written ? status : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Read before Qt starts, which needs a display: --help and --version work without one.
    const commandline::TCommandLine commandLine =
        commandline::Read(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    switch (commandLine.action) {
        case commandline::EAction::Help:
            return Print(commandline::HelpText(), stdout, 0);
        case commandline::EAction::Version:
            return Print(commandline::VersionText(), stdout, 0);
        case commandline::EAction::UsageError:
            Print(commandline::UsageErrorText(commandLine.error), stderr, 0);
            return commandline::kExitUsage;
        case commandline::EAction::Run:
            break;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(FPSTATUS_VERSION));
    TMainForm form;
    // With the window built, every plugin it uses (platform, input method, theme, the styles
    // of the window and of its lists) is loaded. Without plugin paths from here on, reading a
    // PNG (the icon below; Fusion draws a group box frame from one) no longer loads every
    // image format plugin, libQt6Svg and libjpeg to probe it.
    QCoreApplication::setLibraryPaths({});
    // PNGs rather than the SVG, in the sizes that X11 renders a scalable icon at.
    QIcon icon;
    for (const int size : {16, 32, 64, 128})
        icon.addFile(QStringLiteral(":/icons/%1x%1/fpstatus.png").arg(size));
    QApplication::setWindowIcon(icon);

    form.show();
    return application.exec();
}
