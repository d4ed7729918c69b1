<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>OnboardingView</name>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>Cheeky ice‑breakers with a bite 😉</source>
        <translation>Freche Eisbrecher mit Biss 😉</translation>
    </message>
    <message>
        <source>Romantic prompts for sweet moments ❤️</source>
        <translation>Romantische Fragen für süße Momente ❤️</translation>
    </message>
    <message>
        <source>Crush texts, emojis, and late‑night chats 📱</source>
        <translation>Schwarm‑Nachrichten, Emojis und Chats bis spät 📱</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Let’s Play</source>
        <translation>Los geht’s</translation>
    </message>
</context>
<context>
    <name>QuestionView</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>%1/%2</source>
        <translation>%1/%2</translation>
    </message>
    <message>
        <source>Shuffle</source>
        <translation>Mischen</translation>
    </message>
    <message>
        <source>Shuffle on</source>
        <translation>Mischen an</translation>
    </message>
    <message>
        <source>Shuffle off</source>
        <translation>Mischen aus</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
</context>
<context>
    <name>RatingSheet</name>
    <message>
        <source>Enjoying Never Have I Ever?</source>
        <translation>Gefällt dir „Ich hab noch nie“?</translation>
    </message>
    <message>
        <source>Tap a star to rate it in the software centre.</source>
        <translation>Tippe auf einen Stern, um es in der Softwareverwaltung zu bewerten.</translation>
    </message>
    <message>
        <source>1 star</source>
        <translation>1 Stern</translation>
    </message>
    <message>
        <source>2 stars</source>
        <translation>2 Sterne</translation>
    </message>
    <message>
        <source>3 stars</source>
        <translation>3 Sterne</translation>
    </message>
    <message>
        <source>4 stars</source>
        <translation>4 Sterne</translation>
    </message>
    <message>
        <source>5 stars</source>
        <translation>5 Sterne</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>Nicht jetzt</translation>
    </message>
</context>
<context>
    <name>Theme</name>
    <message>
        <source>Flirty Starters</source>
        <translation>Flirtige Einstiege</translation>
    </message>
    <message>
        <source>Cheeky ice‑breakers with a spark.</source>
        <translation>Freche Eisbrecher mit Funken.</translation>
    </message>
    <message>
        <source>Date Night</source>
        <translation>Date‑Abend</translation>
    </message>
    <message>
        <source>Romantic prompts for sweet moments.</source>
        <translation>Romantische Fragen für süße Momente.</translation>
    </message>
    <message>
        <source>Texting &amp; DMs</source>
        <translation>Texte &amp; DMs</translation>
    </message>
    <message>
        <source>Crush texts, emojis, and late‑night chats.</source>
        <translation>Schwarm‑Nachrichten, Emojis und Chats bis spät.</translation>
    </message>
    <message>
        <source>Party &amp; Public</source>
        <translation>Party &amp; unterwegs</translation>
    </message>
    <message>
        <source>Dance floors, city nights, bold (PG) moves.</source>
        <translation>Tanzflächen, Stadtnächte, mutige (jugendfreie) Moves.</translation>
    </message>
    <message>
        <source>First Kisses &amp; Firsts</source>
        <translation>Erste Küsse &amp; erste Male</translation>
    </message>
    <message>
        <source>First dates, first hugs, first kisses.</source>
        <translation>Erste Dates, erste Umarmungen, erste Küsse.</translation>
    </message>
    <message>
        <source>Together Time</source>
        <translation>Zweisamkeit</translation>
    </message>
    <message>
        <source>Cozy, wholesome moments for two.</source>
        <translation>Gemütliche, herzliche Momente zu zweit.</translation>
    </message>
    <message>
        <source>Confessions</source>
        <translation>Geständnisse</translation>
    </message>
    <message>
        <source>Secrets, close calls, and honest moments.</source>
        <translation>Geheimnisse, knappe Momente und ehrliche Augenblicke.</translation>
    </message>
    <message>
        <source>Travel Crushes</source>
        <translation>Urlaubsflirts</translation>
    </message>
    <message>
        <source>Trips, adventures, and unforgettable memories.</source>
        <translation>Reisen, Abenteuer und unvergessliche Erinnerungen.</translation>
    </message>
</context>
<context>
    <name>ThemesView</name>
    <message>
        <source>Themes</source>
        <translation>Themen</translation>
    </message>
</context>
<context>
    <name>Tovarin</name>
    <message>
        <source>Never Have I Ever</source>
        <translation>Ich hab noch nie</translation>
    </message>
</context>
</TS>
