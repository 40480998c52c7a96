/*
 * Holds the wording of the reset mail for each supported language and picks one by locale; the
 * caller fills in the placeholders.
 */
#include "service/accounts/ResetMailTexts.h"

namespace service {

// The locale must match exactly, so "es" or "es_MX" gets the English text. A new language needs
// both "{link}" and "{minutes}" in its body, spelled just so, because the caller replaces them by
// plain text search.
ResetMailText ResetMailTextFor(std::string_view locale)
{
    if (locale == "es_ES")
        return { "Quorin: restablece tu contraseña",
            "Hola:\n\nHemos recibido una petición para restablecer la contraseña de tu cuenta de Quorin.\n"
            "Abre este enlace para elegir una nueva (caduca en {minutes} minutos y solo sirve una "
            "vez):\n\n{link}\n\n"
            "Si no lo has pedido tú, ignora este mensaje: tu contraseña no cambiará.\n" };
    if (locale == "ca_ES")
        return { "Quorin: restableix la contrasenya",
            "Hola:\n\nHem rebut una petició per restablir la contrasenya del teu compte de Quorin.\n"
            "Obre aquest enllaç per triar-ne una de nova (caduca d'aquí a {minutes} minuts i només serveix "
            "una vegada):\n\n"
            "{link}\n\nSi no ho has demanat tu, ignora aquest missatge: la teva contrasenya no canviarà.\n" };
    // Unknown and empty locales end here, so a mail always has a text.
    return { "Quorin: reset your password",
        "Hello,\n\nWe received a request to reset the password of your Quorin account.\n"
        "Open this link to choose a new one (it expires in {minutes} minutes and works only "
        "once):\n\n{link}\n\n"
        "If you did not ask for this, ignore this message: your password stays as it is.\n" };
}

} // namespace service
