#pragma once
// Long work (a backup, a restore) runs on a worker thread while a small window shows what it
// is doing; the program's windows keep painting and wait for it.

#include <QString>
#include <functional>

#include "Firebird.h"

class QWidget;

namespace manutencao {

// Runs trabalho on a worker thread and returns when it ends. When it takes more than a
// moment, a window over pai shows titulo, a busy bar and the lines trabalho reports. Input
// to the program's windows waits meanwhile. A failure thrown by trabalho is thrown again here.
void executarComProgresso(QWidget* pai, const QString& titulo,
                          const std::function<void(const plataforma::LineHandler&)>& trabalho);

}  // namespace manutencao
