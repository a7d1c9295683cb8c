// Start-up to the painted login window, next to a dialog of the same size that draws one line
// of Chinese text. Each run is a fresh process, as a start of the program is: the parent starts
// this program again as a child that shows one of the two windows and reports the moment its
// first paint is done; the parent times each child from its start and takes its peak memory.
#include "BenchSupport.h"
#include "shell/LoginWindow.h"
#include "shell/Pictures.h"
#include "state/GlobalState.h"

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The baseline window: the login window's size and frame, one line of Chinese text.
class OneLineDialog : public QDialog {
public:
    OneLineDialog() : QDialog(nullptr, Qt::FramelessWindowHint | Qt::Dialog)
    {
        setFixedSize(640, 431);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("禾川租赁软件 用户登录"));
    }
};

// Prints the moment the window's first paint is done, and ends the process there: what comes
// after is not start-up.
class FirstPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [] {
                std::printf("%.3f\n", nowMs());
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

int child(int argc, char** argv, bool login)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::unique_ptr<QDialog> window;
    if (login) {
        hc::resetGlobalState();
        window = std::make_unique<hc::shell::LoginWindow>();
    } else {
        window = std::make_unique<OneLineDialog>();
    }
    FirstPaint first;
    window->installEventFilter(&first);
    window->show();
    return app.exec();
}

struct Run {
    double ms = 0;
    double peakMb = 0;
};

// Starts this program as a child showing one window; the time from the start to its first paint.
Run runChild(const char* self, const char* which)
{
    int out[2];
    if (pipe(out) != 0) std::abort();
    const double start = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(self, self, which, static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) {
        std::fprintf(stderr, "%s: the child failed\n", which);
        std::exit(1);
    }
    return {std::strtod(text.c_str(), nullptr) - start, double(usage.ru_maxrss) / 1024.0};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--login") == 0) return child(argc, argv, true);
    if (argc > 1 && std::strcmp(argv[1], "--one-line") == 0) return child(argc, argv, false);
    // --pictures=DIR saves the login panel and the main background there to be looked at.
    if (argc > 1 && std::strncmp(argv[1], "--pictures=", 11) == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        const QString dir = QString::fromLocal8Bit(argv[1] + 11);
        return hc::shell::loginPanelPicture().save(dir + QStringLiteral("/login.png")) &&
                       hc::shell::mainBackgroundPicture(QSize(1024, 700))
                           .save(dir + QStringLiteral("/main.png"))
                   ? 0
                   : 1;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    std::vector<double> login, oneLine;
    double loginPeak = 0, oneLinePeak = 0;
    runChild(argv[0], "--login");  // the first start warms the file caches for both
    for (int i = 0; i < runs; ++i) {
        const Run a = runChild(argv[0], "--login");
        const Run b = runChild(argv[0], "--one-line");
        login.push_back(a.ms);
        oneLine.push_back(b.ms);
        loginPeak = std::max(loginPeak, a.peakMb);
        oneLinePeak = std::max(oneLinePeak, b.peakMb);
    }
    std::printf("start-up to the painted login window: %.1f ms (median of %d), peak %.1f MB\n",
                median(login), runs, loginPeak);
    std::printf("a dialog of that size with one line of Chinese text: %.1f ms, peak %.1f MB\n",
                median(oneLine), oneLinePeak);
    hc::bench::printRatio("startup_login_vs_one_line_dialog", median(login) / median(oneLine), 1.3);
    return 0;
}
