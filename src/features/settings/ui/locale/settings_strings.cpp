#include "features/settings/ui/locale/settings_strings.h"

// Texts per key in the order cs_CZ, da_DK, nl_NL, en_GB, en_US, fr_FR, de_DE, el_GR, it_IT, pl_PL, pt_PT, pt_BR,
// ru_RU, es_ES, sv_SE.
std::optional<ZLocalizedTexts> zCatalogueTexts(ZSettingsStrings key)
{
    using enum ZSettingsStrings;
    switch (key) {
    case settingsTitle:
        return ZLocalizedTexts{
            "Nastavení",
            "Indstillinger",
            "Instellingen",
            "Settings",
            "Settings",
            "Paramètres",
            "Einstellungen",
            "Ρυθμίσεις",
            "Impostazioni",
            "Ustawienia",
            "Definições",
            "Configurações",
            "Настройки",
            "Ajustes",
            "Inställningar"};
    case newVersionAvailable:
        return ZLocalizedTexts{
            "K dispozici je nová verze: {version}+{build}",
            "Ny version tilgængelig: {version}+{build}",
            "Nieuwe versie beschikbaar: {version}+{build}",
            "New version available: {version}+{build}",
            "New version available: {version}+{build}",
            "Nouvelle version disponible\u00a0: {version}+{build}",
            "Neue Version verfügbar: {version}+{build}",
            "Διαθέσιμη νέα έκδοση: {version}+{build}",
            "Nuova versione disponibile: {version}+{build}",
            "Dostępna jest nowa wersja: {version}+{build}",
            "Nova versão disponível: {version}+{build}",
            "Nova versão disponível: {version}+{build}",
            "Доступна новая версия: {version}+{build}",
            "Nueva versión disponible: {version}+{build}",
            "Ny version tillgänglig: {version}+{build}"};
    case update:
        return ZLocalizedTexts{
            "Aktualizovat",
            "Opdater",
            "Bijwerken",
            "Update",
            "Update",
            "Mettre à jour",
            "Aktualisieren",
            "Ενημέρωση",
            "Aggiorna",
            "Aktualizuj",
            "Atualizar",
            "Atualizar",
            "Обновить",
            "Actualizar",
            "Uppdatera"};
    }
    return std::nullopt;
}
