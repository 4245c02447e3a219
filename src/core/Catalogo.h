#pragma once

// Hands the catalogue's captions, formats and masks to every dataset.
void registrarCatalogoDeCampos();
