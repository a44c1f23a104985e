#pragma once

class PasosManagement;

// Skipped readings: a reading the bearer cannot make counts as confirmed once a reason is given.
class SkippedReadings {
public:
    explicit SkippedReadings(PasosManagement &pasos);

    void btnNoLecturaClick();
    void btnContinuarNoLectura();
    void btnVolverNoLectura();

private:
    PasosManagement &m_pasos;
};
