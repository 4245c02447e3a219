#pragma once
// The boxes of a window bound to the current row of a Dataset. Each box names its column by
// the dynamic property "coluna" set in the window's .ui; the catalogue (through the
// Dataset) gives the box its maximum length and entry mask and tells how the value is
// converted. Keystroke rules stay with each box: the window names the money rule a box
// follows.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include "InputHelpers.h"

class QWidget;

namespace plataforma {

class Dataset;

class CamposLigados {
public:
    static constexpr const char* kPropriedade = "coluna";
    // An entry mask of the box's own, in the catalogue's notation ("999.999.999-99;0;_").
    static constexpr const char* kPropriedadeMascara = "mascara";

    // Binds every box inside the window that has a "coluna" property.
    CamposLigados(Dataset* dados, QWidget* janela);

    // The box of a column (null when no box names it) and the columns bound, in tab order.
    QWidget* caixa(const QString& coluna) const;
    QStringList colunas() const;

    // The keystroke rule a money box follows.
    void regraDeDinheiro(const QString& coluna, MoneyKeys regra);

    // The current row (or the row being typed) into the boxes.
    void lerDoRegistro();
    // The boxes whose value changed since they were read into the row buffer (the dataset
    // must be in insert or edit). Returns the columns whose text is not a value of their
    // kind (a date that does not exist, letters in an amount); those are not written.
    QStringList gravarNoRegistro();
    // Which of these columns have an empty box (the window's own rule of what is required;
    // without a list, the columns the catalogue marks required).
    QStringList vazias(const QStringList& obrigatorias = {}) const;

    // Puts a value into a column's box as the program's suggestion: the row is not touched, so
    // the box counts as changed and is written with the others.
    void mostrarValor(const QString& coluna, const QVariant& valor);

    // What a box holds, as it would be written (null for an empty box).
    QVariant valorDaCaixa(const QString& coluna, bool* valido = nullptr) const;

private:
    struct Ligacao {
        QString coluna;
        QPointer<QWidget> caixa;
        QVariant lido;  // the box's value as read, to tell what changed
        QString mascara;
    };
    void preparar(Ligacao& l);
    void mostrar(Ligacao& l, const QVariant& valor);
    QVariant ler(const Ligacao& l, bool* valido) const;
    const Ligacao* ligacao(const QString& coluna) const;

    QPointer<Dataset> m_dados;
    QList<Ligacao> m_ligacoes;
};

}  // namespace plataforma
