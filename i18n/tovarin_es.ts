<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>OnboardingView</name>
    <message>
        <source>Page %1 of %2</source>
        <translation>Página %1 de %2</translation>
    </message>
    <message>
        <source>Cheeky ice‑breakers with a bite 😉</source>
        <translation>Rompehielos atrevidos con chispa 😉</translation>
    </message>
    <message>
        <source>Romantic prompts for sweet moments ❤️</source>
        <translation>Preguntas románticas para momentos dulces ❤️</translation>
    </message>
    <message>
        <source>Crush texts, emojis, and late‑night chats 📱</source>
        <translation>Mensajes al crush, emojis y charlas de madrugada 📱</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <source>Let’s Play</source>
        <translation>¡A jugar!</translation>
    </message>
</context>
<context>
    <name>QuestionView</name>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>%1/%2</source>
        <translation>%1/%2</translation>
    </message>
    <message>
        <source>Shuffle</source>
        <translation>Mezclar</translation>
    </message>
    <message>
        <source>Shuffle on</source>
        <translation>Mezcla activada</translation>
    </message>
    <message>
        <source>Shuffle off</source>
        <translation>Mezcla desactivada</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Anterior</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Terminar</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
</context>
<context>
    <name>RatingSheet</name>
    <message>
        <source>Enjoying Never Have I Ever?</source>
        <translation>¿Te gusta «Yo nunca»?</translation>
    </message>
    <message>
        <source>Tap a star to rate it in the software centre.</source>
        <translation>Toca una estrella para valorarlo en el centro de software.</translation>
    </message>
    <message>
        <source>1 star</source>
        <translation>1 estrella</translation>
    </message>
    <message>
        <source>2 stars</source>
        <translation>2 estrellas</translation>
    </message>
    <message>
        <source>3 stars</source>
        <translation>3 estrellas</translation>
    </message>
    <message>
        <source>4 stars</source>
        <translation>4 estrellas</translation>
    </message>
    <message>
        <source>5 stars</source>
        <translation>5 estrellas</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>Ahora no</translation>
    </message>
</context>
<context>
    <name>Theme</name>
    <message>
        <source>Flirty Starters</source>
        <translation>Para ligar</translation>
    </message>
    <message>
        <source>Cheeky ice‑breakers with a spark.</source>
        <translation>Rompehielos atrevidos con chispa.</translation>
    </message>
    <message>
        <source>Date Night</source>
        <translation>Noche de cita</translation>
    </message>
    <message>
        <source>Romantic prompts for sweet moments.</source>
        <translation>Preguntas románticas para momentos dulces.</translation>
    </message>
    <message>
        <source>Texting &amp; DMs</source>
        <translation>Mensajes y DM</translation>
    </message>
    <message>
        <source>Crush texts, emojis, and late‑night chats.</source>
        <translation>Mensajes al crush, emojis y charlas de madrugada.</translation>
    </message>
    <message>
        <source>Party &amp; Public</source>
        <translation>Fiesta y calle</translation>
    </message>
    <message>
        <source>Dance floors, city nights, bold (PG) moves.</source>
        <translation>Pistas de baile, noches en la ciudad, jugadas atrevidas (para todos).</translation>
    </message>
    <message>
        <source>First Kisses &amp; Firsts</source>
        <translation>Primeros besos y primeras veces</translation>
    </message>
    <message>
        <source>First dates, first hugs, first kisses.</source>
        <translation>Primeras citas, primeros abrazos, primeros besos.</translation>
    </message>
    <message>
        <source>Together Time</source>
        <translation>Tiempo juntos</translation>
    </message>
    <message>
        <source>Cozy, wholesome moments for two.</source>
        <translation>Momentos acogedores y tiernos para dos.</translation>
    </message>
    <message>
        <source>Confessions</source>
        <translation>Confesiones</translation>
    </message>
    <message>
        <source>Secrets, close calls, and honest moments.</source>
        <translation>Secretos, momentos al límite y momentos sinceros.</translation>
    </message>
    <message>
        <source>Travel Crushes</source>
        <translation>Amores de viaje</translation>
    </message>
    <message>
        <source>Trips, adventures, and unforgettable memories.</source>
        <translation>Viajes, aventuras y recuerdos inolvidables.</translation>
    </message>
</context>
<context>
    <name>ThemesView</name>
    <message>
        <source>Themes</source>
        <translation>Temas</translation>
    </message>
</context>
<context>
    <name>Tovarin</name>
    <message>
        <source>Never Have I Ever</source>
        <translation>Yo nunca</translation>
    </message>
</context>
</TS>
