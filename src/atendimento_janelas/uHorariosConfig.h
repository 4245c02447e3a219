#pragma once
// The salon's working hours: regenerates the slots of the appointment book's day grid from
// an opening and a closing time in steps of an interval, leaving out up to three breaks.
// The new grid replaces the old one whole, or not at all.

#include <QDialog>
#include <array>
#include <optional>

#include "Agenda.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace atendimento_janelas {

class TformHorariosConfig : public QDialog {
    Q_OBJECT
public:
    explicit TformHorariosConfig(QWidget* parent = nullptr);
    ~TformHorariosConfig() override;

    // "Modificar Horários". True when the slots were replaced.
    bool bntSalvarCadastroClick();
    // The configuration typed, or nothing (told) when a box cannot be read.
    std::optional<agenda::QuadroDeHorarios> quadro();

    QLineEdit *edInicio, *edFim;
    QComboBox* edIntervaloMinutos;
    std::array<QCheckBox*, 3> paradas;
    std::array<QLineEdit*, 3> paradasInicio, paradasFim;
    QListWidget* DBGrid1;
    QPushButton* bntSalvarCadastro;

private:
    // The day's times listed.
    QListWidget* listaHorarios() const { return DBGrid1; }
    void lerHorarios();
};

}  // namespace atendimento_janelas
