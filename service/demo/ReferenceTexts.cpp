/*
 * Holds the fixed wording of the interface labels and messages in Spanish, Catalan and English,
 * and turns it into the flat list of records that is one part of the built-in reference data. The
 * wording sits in a compile-time table with one row per text, so the translations of a text are
 * edited side by side. BuiltInTexts walks that table once and splits each row into three records,
 * one per locale. The table is constant and nothing else is shared, so calls may come in any order
 * and give equal lists. An edited row changes the built-in data, so referenceDataVersion has to go
 * up with it.
 */
#include "service/demo/ReferenceData.h"

#include <array>

namespace service::demo {

namespace {

// One row of the table, filled by position and not by member name. The table deduces its length
// from its rows, which is why each row spells out the type and why no count needs updating when a
// row is added. The three texts share one type, so two languages given in the wrong order still
// compile and would end up under each other's locale. A row with too few strings compiles as well
// and leaves the last pointers null, so each row needs all three.
struct Trilingual {
    // The same ID goes into all three records of the row, and it is independent of the row's
    // position: ID 20 comes straight after ID 12, and the 400 and 500 blocks come after 771. Rows
    // can therefore move freely, but an ID must stay with its meaning. It must also be unique,
    // since nothing here compares IDs and a repeated one would give two records for the same ID
    // and locale. Equal wording doesn't link rows: 47, 151 and 512 all read "Temporadas", and
    // editing one leaves the other two as they are.
    int id;
    // Spanish, addressing the user as "tú"; action labels such as "Guardar" and "Eliminar" are
    // infinitives. No text has a placeholder, so 500, "Comprar en", is worded to stand before a
    // name, and 112 starts in lower case as the rest of a sentence. Some texts depend on others:
    // 624 quotes the label of 78, "Editar perfil", so renaming that button means editing 624 too,
    // in each language. Limits are written out as words, such as the 8 characters in 605 and the
    // 14 years in 611, so a changed limit needs all three strings edited.
    const char* es;
    // Catalan, where action labels such as "Desa" and "Elimina" stand against the Spanish
    // infinitives. The strings are ordinary literals with accents, middle dots as in "Cancel·la"
    // and signs such as "…", so their bytes follow the character sets the build uses for source
    // and execution. In UTF-8 a character can take several bytes: "Año" in row 95 is three
    // characters but four bytes, which matters to any code that measures or cuts a text by its
    // char count.
    const char* ca;
    // English, the last member and so the first to be left null when a row is short. That can
    // happen without a string being forgotten: adjacent literals are joined, so a comma lost
    // between the Spanish and the Catalan text makes one long string of both, moves the English
    // into ca and leaves this pointer null. Rows 621 to 623 use the same joining on purpose to
    // break long sentences over several lines; there the pieces carry their own spaces at the
    // break, and an extra comma would give the row too many values and fail to compile.
    const char* en;
};

// Text IDs the app's code asks for (3, 4, 5, 73, 91, 112, 129 to 138, 143,
// 151, 153) and the IDs the screen designs put on their labels. The label IDs
// are ours to choose; each line says what shows it.
// One text a line, as the table reads best; the formatter would pack them.
// clang-format off
constexpr std::array texts {
    // Bottom bar, general words
    Trilingual { 1, "Descubre", "Descobreix", "Discover" }, // tab
    Trilingual { 2, "Buscar", "Cerca", "Search" }, // tab
    Trilingual { 3, "Añadido recientemente", "Afegit recentment", "Recently added" },
    Trilingual { 4, "Lo último que has visto", "L'últim que has vist", "What you saw last" },
    Trilingual { 5, "Lo más visto", "El més vist", "Most seen" },
    Trilingual { 6, "Perfil", "Perfil", "Profile" }, // tab
    Trilingual { 7, "Atrás", "Enrere", "Back" },
    Trilingual { 8, "Cerrar", "Tanca", "Close" },
    Trilingual { 9, "Aceptar", "D'acord", "OK" },
    Trilingual { 10, "Cancelar", "Cancel·la", "Cancel" },
    Trilingual { 11, "Guardar", "Desa", "Save" },
    Trilingual { 12, "Ver todo", "Mostra-ho tot", "See all" },
    // Search screen
    Trilingual { 20, "Toca para escuchar lo que estás viendo", "Toca per escoltar el que estàs veient",
        "Tap to listen to what you are watching" },
    Trilingual { 21, "Escuchando…", "Escoltant…", "Listening…" },
    Trilingual { 22, "Acerca el móvil a la pantalla", "Apropa el mòbil a la pantalla",
        "Hold your phone near the screen" },
    Trilingual { 23, "Analizando el sonido…", "Analitzant el so…", "Analysing the sound…" },
    Trilingual { 24, "Ya casi lo tenemos…", "Ja gairebé ho tenim…", "Almost there…" },
    Trilingual { 25, "Seguimos escuchando, no te muevas", "Continuem escoltant, no et moguis",
        "Still listening, stay where you are" },
    Trilingual { 26, "¡Lo tenemos!", "Ho tenim!", "Got it!" }, // end message
    Trilingual { 27, "Busca una película o una serie", "Cerca una pel·lícula o una sèrie",
        "Search a film or a series" },
    Trilingual { 28, "No hemos encontrado nada con ese nombre", "No hem trobat res amb aquest nom",
        "Nothing found with that name" },
    Trilingual { 29, "Psst… sube un poco el volumen", "Psst… apuja una mica el volum",
        "Psst… turn the volume up a little" },
    Trilingual { 30, "Resultados", "Resultats", "Results" },
    // Timeline
    Trilingual { 35, "Sincronizar", "Sincronitza", "Sync" },
    Trilingual { 36, "Fin de la línea de tiempo", "Final de la línia de temps", "End of the timeline" },
    Trilingual { 37, "Similar", "Semblant", "Similar" }, // similar-product marker
    Trilingual { 38, "No hemos podido reconocer lo que suena. ¿Lo intentamos otra vez?",
        "No hem pogut reconèixer el que sona. Ho tornem a provar?",
        "We could not recognise what is playing. Try again?" },
    Trilingual { 39, "Reintentar", "Torna-ho a provar", "Try again" },
    // Media and product pages
    Trilingual { 45, "Productos", "Productes", "Products" },
    Trilingual { 46, "Episodios", "Episodis", "Episodes" },
    Trilingual { 47, "Temporadas", "Temporades", "Seasons" },
    Trilingual { 48, "Ver catálogo", "Mostra el catàleg", "See catalogue" },
    Trilingual { 49, "Ver la serie", "Mostra la sèrie", "See the series" },
    Trilingual { 50, "Comprar", "Compra", "Buy" },
    Trilingual { 51, "Compartir", "Comparteix", "Share" },
    Trilingual { 52, "Gratis", "Gratuït", "Free" }, // price 0
    Trilingual { 53, "Dónde comprarlo", "On comprar-ho", "Where to buy it" },
    Trilingual { 54, "Empezar a escuchar", "Comença a escoltar", "Start listening" }, // no-products button
    // Favourites
    Trilingual { 58, "Favoritos", "Preferits", "Favourites" },
    Trilingual { 59, "Todavía no tienes favoritos", "Encara no tens preferits", "No favourites yet" },
    Trilingual { 60, "Inicia sesión para guardar tus favoritos",
        "Inicia la sessió per desar els teus preferits", "Log in to keep your favourites" },
    // Accounts
    Trilingual { 62, "Iniciar sesión", "Inicia la sessió", "Log in" },
    Trilingual { 63, "Cerrar sesión", "Tanca la sessió", "Log out" },
    Trilingual { 64, "Crear cuenta", "Crea un compte", "Create account" },
    Trilingual { 65, "Correo electrónico", "Correu electrònic", "E-mail" },
    Trilingual { 66, "Contraseña", "Contrasenya", "Password" },
    Trilingual { 67, "¿Has olvidado la contraseña?", "Has oblidat la contrasenya?", "Forgot your password?" },
    Trilingual { 68, "Nombre", "Nom", "First name" },
    Trilingual { 69, "Apellidos", "Cognoms", "Surname" },
    Trilingual { 70, "Fecha de nacimiento", "Data de naixement", "Date of birth" },
    Trilingual { 71, "Género", "Gènere", "Gender" },
    Trilingual { 72, "País", "País", "Country" },
    Trilingual { 73, "Hombre", "Home", "Male" },
    Trilingual { 74, "Acepto recibir comunicaciones comerciales", "Accepto rebre comunicacions comercials",
        "I agree to receive commercial messages" },
    Trilingual { 75, "Acepto los términos y condiciones", "Accepto els termes i condicions",
        "I accept the terms and conditions" },
    Trilingual { 76, "Términos y condiciones", "Termes i condicions", "Terms and conditions" },
    Trilingual { 77, "Completar perfil", "Completa el perfil", "Complete profile" },
    Trilingual { 78, "Editar perfil", "Edita el perfil", "Edit profile" },
    Trilingual { 79, "Cambiar contraseña", "Canvia la contrasenya", "Change password" },
    Trilingual { 80, "Contraseña actual", "Contrasenya actual", "Current password" },
    Trilingual { 81, "Nueva contraseña", "Contrasenya nova", "New password" },
    Trilingual { 82, "Eliminar cuenta", "Elimina el compte", "Delete account" },
    Trilingual { 83, "¿Seguro que quieres eliminar tu cuenta? No se puede deshacer.",
        "Segur que vols eliminar el teu compte? No es pot desfer.",
        "Delete your account? This cannot be undone." },
    Trilingual {
        84, "Tu cuenta se ha eliminado", "El teu compte s'ha eliminat", "Your account has been deleted" },
    Trilingual { 85, "Te hemos enviado un correo para restablecer la contraseña",
        "T'hem enviat un correu per restablir la contrasenya",
        "We have sent you an e-mail to reset your password" },
    Trilingual { 86, "Enviar", "Envia", "Send" },
    Trilingual {
        87, "La contraseña no es correcta", "La contrasenya no és correcta", "The password is not right" },
    Trilingual { 88, "Este correo ya tiene una cuenta", "Aquest correu ja té un compte",
        "This e-mail already has an account" },
    Trilingual { 89, "Continuar como invitado", "Continua com a convidat", "Continue as a guest" },
    Trilingual { 90, "Ajustes", "Configuració", "Settings" },
    Trilingual { 91, "Hola", "Hola", "Hello" },
    Trilingual { 92, "Idioma", "Idioma", "Language" },
    Trilingual { 93, "Día", "Dia", "Day" },
    Trilingual { 94, "Mes", "Mes", "Month" },
    Trilingual { 95, "Año", "Any", "Year" },
    // Pop-ups and tutorial
    Trilingual { 100, "Hay una versión nueva de Quorin. Actualízala para seguir.",
        "Hi ha una versió nova de Quorin. Actualitza-la per continuar.",
        "A new version of Quorin is out. Update it to carry on." },
    Trilingual { 101, "Actualizar", "Actualitza", "Update" },
    Trilingual { 102, "Tu sesión se ha cerrado. Vuelve a iniciarla.",
        "La teva sessió s'ha tancat. Torna-la a iniciar.", "You have been logged out. Please log in again." },
    Trilingual { 103, "Añadido a favoritos", "Afegit als preferits", "Added to favourites" },
    Trilingual { 104, "Quitado de favoritos", "Tret dels preferits", "Removed from favourites" },
    Trilingual { 105,
        "Mientras ves una película o una serie, Quorin la escucha y te dice qué sale en pantalla.",
        "Mentre mires una pel·lícula o una sèrie, Quorin l'escolta i et diu què surt a la pantalla.",
        "While you watch a film or a series, Quorin listens and tells you what is on screen." },
    Trilingual { 106, "Toca el botón, deja que escuche unos segundos y sigue la línea de tiempo.",
        "Toca el botó, deixa que escolti uns segons i segueix la línia de temps.",
        "Tap the button, let it listen for a few seconds and follow the timeline." },
    Trilingual { 107, "Guarda lo que te guste y cómpralo cuando quieras.",
        "Desa el que t'agradi i compra-ho quan vulguis.",
        "Keep what you like and buy it whenever you want." },
    Trilingual { 108, "Empezar", "Comença", "Start" },
    Trilingual { 109, "Siguiente", "Següent", "Next" },
    Trilingual { 110, "Saltar", "Omet", "Skip" },
    // Texts the app's code asks for by number
    Trilingual { 112, "todavía no tiene productos. ¡Pronto los tendrá!",
        "encara no té productes. Aviat en tindrà!", "has no products yet. They are coming soon!" },
    Trilingual { 129, "Mujer", "Dona", "Female" },
    Trilingual { 130, "Otro", "Altre", "Other" },
    Trilingual { 131, "Tu cuenta se ha creado. ¡Bienvenido a Quorin!",
        "El teu compte s'ha creat. Benvingut a Quorin!",
        "Your account has been created. Welcome to Quorin!" },
    Trilingual { 132, "Has iniciado sesión", "Has iniciat la sessió", "You are logged in" },
    Trilingual { 133, "No existe ninguna cuenta con este correo", "No hi ha cap compte amb aquest correu",
        "There is no account with this e-mail" },
    Trilingual { 134, "No se ha podido iniciar sesión. Revisa el correo y la contraseña.",
        "No s'ha pogut iniciar la sessió. Revisa el correu i la contrasenya.",
        "Could not log in. Check your e-mail and password." },
    Trilingual { 135, "Algo ha fallado. Inténtalo de nuevo.", "Alguna cosa ha fallat. Torna-ho a provar.",
        "Something went wrong. Please try again." },
    Trilingual { 136, "No hay conexión. Revisa tu red e inténtalo de nuevo.",
        "No hi ha connexió. Revisa la xarxa i torna-ho a provar.",
        "No connection. Check your network and try again." },
    Trilingual { 137, "No hemos podido atender la petición. Revisa los datos e inténtalo de nuevo.",
        "No hem pogut atendre la petició. Revisa les dades i torna-ho a provar.",
        "We could not handle that request. Check the details and try again." },
    Trilingual { 138, "Nuestro servicio tiene problemas. Inténtalo en unos minutos.",
        "El nostre servei té problemes. Torna-ho a provar d'aquí a uns minuts.",
        "Our service is having trouble. Please try again in a few minutes." },
    Trilingual { 143, "Temporada", "Temporada", "Season" },
    Trilingual { 151, "Temporadas", "Temporades", "Seasons" },
    Trilingual { 153, "Mira lo que he encontrado con Quorin", "Mira què he trobat amb Quorin",
        "Look what I found with Quorin" },
    // Search screen, 200 to 219
    Trilingual { 200, "¿Es alguno de estos?", "És algun d'aquests?", "Is it one of these?" }, // listening ended
    // Tutorial pages (their sentences are 105 to 107, the buttons 108 and 109)
    Trilingual { 300, "Quorin te acompaña", "Quorin t'acompanya", "Quorin watches with you" },
    Trilingual { 301, "Un toque basta", "N'hi ha prou amb un toc", "One tap is enough" },
    Trilingual { 302, "Guárdalo para después", "Desa-ho per a després", "Save it for later" },
    Trilingual { 303, "Hola de nuevo", "Hola de nou", "Welcome back" },
    Trilingual { 304, "Tus favoritos te esperan en tu perfil, listos para cuando quieras.",
        "Els teus preferits t'esperen al perfil, a punt per quan vulguis.",
        "Your favourites are waiting in your profile, ready whenever you are." },
    // Favourites, 560 to 599
    Trilingual { 560, "Ver favoritos", "Mostra els preferits", "See favourites" }, // favourite pop-up
    Trilingual { 561, "Toca el corazón de un producto para guardarlo aquí.",
        "Toca el cor d'un producte per desar-lo aquí.", "Tap a product's heart to keep it here." },
    // Account screens, 600 to 699
    Trilingual { 600, "Escribe tu correo electrónico", "Escriu el teu correu electrònic", "Enter your e-mail" },
    Trilingual { 601, "Escribe tu contraseña", "Escriu la contrasenya", "Enter your password" },
    Trilingual { 602, "Este formato no es válido", "Aquest format no és vàlid", "This format is not valid" },
    Trilingual { 603, "Tu perfil", "El teu perfil", "Your profile" },
    Trilingual { 604, "¿Todavía no tienes cuenta?", "Encara no tens compte?", "No account yet?" },
    Trilingual { 605, "Al menos 8 caracteres, con letras y números", "Almenys 8 caràcters, amb lletres i xifres",
        "At least 8 characters, with letters and digits" },
    Trilingual { 606, "Las contraseñas no coinciden", "Les contrasenyes no coincideixen", "The passwords do not match" },
    Trilingual { 607, "Revisa los campos marcados", "Revisa els camps marcats", "Check the fields marked" },
    Trilingual { 608, "Repite la contraseña", "Repeteix la contrasenya", "Repeat the password" },
    Trilingual { 609, "Sin indicar", "Sense indicar", "Not given" },
    Trilingual { 610, "La fecha no puede ser posterior a hoy", "La data no pot ser posterior a avui",
        "The date cannot be after today" },
    Trilingual { 611, "Debes tener al menos 14 años", "Has de tenir almenys 14 anys", "You must be at least 14" },
    Trilingual { 612, "Guardar cambios", "Desa els canvis", "Save changes" },
    Trilingual { 613, "Cambios guardados", "Canvis desats", "Changes saved" },
    Trilingual { 614, "Cancelar", "Cancel·la", "Cancel" },
    Trilingual { 615, "Entendido", "Entesos", "Got it" },
    Trilingual { 616, "Versión", "Versió", "Version" },
    Trilingual { 617, "Escribe el correo de tu cuenta y te enviaremos un enlace para elegir una contraseña nueva.",
        "Escriu el correu del teu compte i t'enviarem un enllaç per triar una contrasenya nova.",
        "Enter your account's e-mail and we will send you a link to choose a new password." },
    Trilingual { 618, "Demasiados intentos. Espera unos minutos y vuelve a probar.",
        "Massa intents. Espera uns minuts i torna-ho a provar.", "Too many attempts. Wait a few minutes and try again." },
    Trilingual { 619, "Cuenta", "Compte", "Account" },
    Trilingual { 620, "Eliminar", "Elimina", "Delete" },
    Trilingual { 621, "Quorin escucha el sonido de lo que ves solo mientras tú se lo pides, y no guarda grabaciones: "
                      "cada fragmento se borra en cuanto se ha reconocido.",
        "Quorin escolta el so del que mires només mentre tu l'hi demanes, i no desa enregistraments: "
        "cada fragment s'esborra tan bon punt s'ha reconegut.",
        "Quorin listens to what you watch only while you ask it to, and keeps no recordings: "
        "each chunk is deleted as soon as it has been recognised." },
    Trilingual { 622, "Tu cuenta guarda tu correo, tus datos de perfil y tus favoritos. Tu contraseña nunca sale "
                      "del teléfono: solo viaja su huella, y el servicio la guarda cifrada.",
        "El teu compte desa el teu correu, les dades del perfil i els preferits. La contrasenya mai no surt "
        "del telèfon: només hi viatja la seva empremta, i el servei la desa xifrada.",
        "Your account keeps your e-mail, your profile and your favourites. Your password never leaves the "
        "phone: only its digest travels, and the service stores it encrypted." },
    Trilingual { 623, "Los precios y los enlaces de compra son de cada tienda; la compra se hace en su web y con sus "
                      "condiciones.",
        "Els preus i els enllaços de compra són de cada botiga; la compra es fa al seu web i amb les seves "
        "condicions.",
        "Prices and purchase links belong to each shop; you buy on its site and on its terms." },
    Trilingual { 624, "Puedes eliminar tu cuenta cuando quieras desde Editar perfil: se borra con todos sus datos.",
        "Pots eliminar el teu compte quan vulguis des d'Edita el perfil: s'esborra amb totes les dades.",
        "You can delete your account at any time from Edit profile: it goes with all its data." },
    Trilingual { 625, "He leído y acepto los términos y condiciones", "He llegit i accepto els termes i condicions",
        "I have read and accept the terms and conditions" },
    Trilingual { 626, "Acepta los términos y condiciones para crear la cuenta",
        "Accepta els termes i condicions per crear el compte", "Accept the terms and conditions to create the account" },
    Trilingual { 627, "Leer los términos", "Llegeix els termes", "Read the terms" },
    // Developer screen, 750 to 799
    Trilingual { 750, "Desarrollo", "Desenvolupament", "Developer tools" }, // title
    Trilingual { 751, "Código de acceso", "Codi d'accés", "Access code" }, // unlock field
    Trilingual { 752, "Código incorrecto", "Codi incorrecte", "Wrong code" },
    Trilingual { 753, "Desbloquear", "Desbloqueja", "Unlock" }, // unlock button
    Trilingual { 754, "Servicio", "Servei", "Service" }, // heading
    Trilingual { 755, "Producción", "Producció", "Production" }, // button
    Trilingual { 756, "Preproducción", "Preproducció", "Pre-production" }, // button
    Trilingual { 757, "Borrar caché", "Esborra la memòria cau", "Clear cache" }, // button
    Trilingual { 758, "Borrar datos de usuario", "Esborra les dades d'usuari", "Clear user data" }, // button
    Trilingual { 759, "Tiempo rápido (x10)", "Temps ràpid (x10)", "Fast time (x10)" }, // switch
    Trilingual { 760, "Mostrar tiempos de búsqueda", "Mostra els temps de cerca", "Show search timers" }, // switch
    Trilingual { 761, "Guardar imágenes en caché", "Desa les imatges a la memòria cau", "Cache images" }, // switch
    Trilingual { 762, "Valores de resincronización", "Valors de resincronització", "Resync values" }, // switch
    Trilingual { 763, "Tiempos de búsqueda (segundos)", "Temps de cerca (segons)", "Search timings (seconds)" },
    Trilingual { 764, "Total", "Total", "Total" },
    Trilingual { 765, "Partición", "Partició", "Partition" },
    Trilingual { 766, "Resultados cada", "Resultats cada", "Results every" },
    Trilingual { 767, "Primer envío", "Primer enviament", "First chunk" },
    Trilingual { 768, "Tiempo extra", "Temps extra", "Extra time" },
    Trilingual { 769, "No es un número de segundos: se mantiene el valor anterior",
        "No és un nombre de segons: es manté el valor anterior",
        "Not a number of seconds: the previous value is kept" }, // refused timing
    Trilingual { 770, "Herramientas", "Eines", "Tools" }, // heading
    Trilingual { 771, "Tiempos de resincronización (segundos)", "Temps de resincronització (segons)",
        "Resync timings (seconds)" }, // heading of the resync timings
    // Timeline, 400 to 419
    Trilingual { 400, "¿Se ha desincronizado? Toca para volver a escuchar",
        "S'ha desincronitzat? Toca per tornar a escoltar", "Out of step? Tap to listen again" }, // resync hint
    Trilingual { 401, "Sincronizando con lo que suena…", "Sincronitzant amb el que sona…",
        "Syncing with what is playing…" }, // resync overlay
    // Product page, media info, seasons and episodes, catalogue, 500 to 599
    Trilingual { 500, "Comprar en", "Compra a", "Buy at" }, // purchase button, before the retailer
    Trilingual { 501, "Compartir", "Comparteix", "Share" }, // share button
    Trilingual { 502, "Copiar enlace", "Copia l'enllaç", "Copy link" }, // share panel
    Trilingual { 503, "Enlace copiado", "Enllaç copiat", "Link copied" },
    Trilingual { 504, "Descripción", "Descripció", "Description" }, // product page heading
    Trilingual { 505, "Ver catálogo", "Mostra el catàleg", "See the catalogue" }, // media info button
    Trilingual { 506, "Episodios", "Episodis", "Episodes" }, // media info heading
    Trilingual { 507, "Productos más vistos", "Productes més vistos", "Most seen products" },
    Trilingual { 508, "No disponible", "No disponible", "Not available" }, // a season without episodes
    Trilingual { 509, "Reintentar", "Torna-ho a provar", "Try again" }, // a season that failed to load
    Trilingual { 510, "Volver a buscar", "Torna a cercar", "Search again" }, // no-products page
    Trilingual { 511, "Información", "Informació", "About" }, // catalogue, opens the media info page
    Trilingual { 512, "Temporadas", "Temporades", "Seasons" }, // catalogue of a series, opens its seasons
    // Pop-up panels, 700 to 749
    Trilingual { 700, "Necesitas una cuenta", "Necessites un compte", "You need an account" }, // need login
    Trilingual { 701, "Inicia sesión para guardar productos en tus favoritos y verlos en tu perfil.",
        "Inicia la sessió per desar productes als teus preferits i veure'ls al teu perfil.",
        "Log in to keep products in your favourites and find them in your profile." },
    Trilingual { 702, "Iniciar sesión", "Inicia la sessió", "Log in" }, // need login, logged out
    Trilingual { 703, "Demasiadas peticiones", "Massa peticions", "Too many requests" },
    Trilingual { 704, "Has hecho muchas peticiones seguidas. Espera un minuto y vuelve a intentarlo.",
        "Has fet moltes peticions seguides. Espera un minut i torna-ho a provar.",
        "You made many requests in a row. Wait a minute and try again." },
    Trilingual { 705, "Actualiza la app", "Actualitza l'app", "Update the app" },
    Trilingual { 706, "Esta versión ya no funciona con nuestro servicio. Instala la última para seguir.",
        "Aquesta versió ja no funciona amb el nostre servei. Instal·la l'última per continuar.",
        "This version no longer works with our service. Install the latest one to go on." },
    Trilingual { 707, "Actualizar", "Actualitza", "Update" },
    Trilingual { 708, "Tu sesión ha terminado", "La teva sessió ha acabat", "Your session has ended" },
    Trilingual { 709, "Vuelve a iniciar sesión para seguir con tu cuenta.",
        "Torna a iniciar la sessió per continuar amb el teu compte.", "Log in again to go on with your account." },
    Trilingual { 710, "¿Eliminar tu cuenta?", "Vols eliminar el teu compte?", "Delete your account?" },
    Trilingual { 711, "Se borrarán tu perfil y tus favoritos. No se puede deshacer.",
        "S'esborraran el teu perfil i els teus preferits. No es pot desfer.",
        "Your profile and favourites will be erased. This cannot be undone." },
    Trilingual { 712, "Eliminar", "Elimina", "Delete" },
    Trilingual { 713, "Cuenta eliminada", "Compte eliminat", "Account deleted" },
    Trilingual { 714, "Hemos eliminado tu cuenta. Puedes crear otra cuando quieras.",
        "Hem eliminat el teu compte. En pots crear un altre quan vulguis.",
        "We deleted your account. You can create another whenever you like." },
};
// clang-format on

} // namespace

// Builds a new list on each call and hands it to the caller, who may change it without touching
// the table. The locale codes are written only here, not in the rows, so a further language needs
// a new member in Trilingual, a string in each row, one more push_back in the loop and a larger
// factor in the reserve. There is no failure result: the table is compiled in, and what can still
// go wrong is running out of memory, which reaches the caller as an exception.
std::vector<LocalisedText> BuiltInTexts()
{
    // The records lie in table order with the languages of a text next to each other: the row at
    // position i, counting from 0, fills places 3i to 3i + 2. For example, ID 20 is in the
    // thirteenth row, at position 12, so its Spanish, Catalan and English records are at 36, 37
    // and 38. The place follows from the row and not from the ID, so a lookup has to compare IDs
    // and locales.
    std::vector<LocalisedText> out;
    // The 3 is the number of records the loop adds for each row, so the storage is allocated once
    // and no push_back has to move the records already there. It must be reserve and not resize:
    // reserve leaves the list empty, while resize would put that many blank records in front of
    // the real ones. A factor that is too small would cost reallocations but still give the right
    // records.
    out.reserve(texts.size() * 3);
    // Rows are taken as they stand, with no sorting, filtering or check for gaps, so a row added
    // to the table comes out without any change here. The reference avoids copying the row, and
    // the row itself is never altered.
    for (const auto& t : texts) {
        // The braces build a record from the ID, the locale and the text, in that order. Row 1
        // becomes { 1, "es_ES", "Descubre" }, { 1, "ca_ES", "Descobreix" } and { 1, "en_US",
        // "Discover" } over the three calls. The locale and the text are both string literals, so
        // swapping them might not be caught by the compiler.
        out.push_back({ t.id, "es_ES", t.es });
        // The pairing of locale and member exists only in these three calls, so each code must
        // stand beside the member of its own language. The codes carry language and region with an
        // underscore, in the same spelling as the list in the header; another spelling such as
        // "ca-ES" would be a different string to any code that compares them exactly.
        out.push_back({ t.id, "ca_ES", t.ca });
        // The text pointers refer to string literals, which live as long as the program. They
        // therefore stay valid after this function returns, whatever a record does with them.
        out.push_back({ t.id, "en_US", t.en });
    }
    // The list is returned by name, so it is moved or built directly in the caller's place and its
    // records are not copied one by one. Wrapping it in std::move would gain nothing and would
    // rule out building it in place.
    return out;
}

} // namespace service::demo
