#pragma once
// The five openers of the filtered reports' filter windows (see relatorios.h).

// Show the filter window of a report and fill its combo boxes. No arguments, no result.
void abrirRelatorioContatos();
void abrirRelatorioCompromissos();
void abrirRelatorioContas();
void abrirRelatorioLivros();
void abrirRelatorioCds();
