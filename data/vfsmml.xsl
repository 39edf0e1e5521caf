<?xml version="1.0" encoding="windows-1250"?>
<!-- Shows a vfsmml file (a state machine, a unit or a whole project) as a page in a browser. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html" encoding="UTF-8" indent="yes"
            doctype-public="-//W3C//DTD HTML 4.01//EN" doctype-system="http://www.w3.org/TR/html4/strict.dtd"/>

<xsl:template match="/">
  <html>
    <head>
      <title><xsl:call-template name="page-title"/></title>
      <style type="text/css">
        body { font-family: sans-serif; margin: 1.5em; color: #222; }
        h1 { border-bottom: 2px solid #446; padding-bottom: 0.2em; }
        h2 { margin-top: 1.6em; color: #335; }
        h3 { margin: 1.2em 0 0.3em 0; }
        table { border-collapse: collapse; margin: 0.4em 0 1em 0; }
        th, td { border: 1px solid #99a; padding: 0.2em 0.6em; text-align: left; vertical-align: top; }
        th { background: #e4e6f0; }
        td.kind { font-weight: bold; background: #f2f3f8; white-space: nowrap; }
        .description { white-space: pre-wrap; margin: 0.3em 0 0.8em 0; }
        .prefix, .note { color: #555; }
        .cond { font-family: monospace; }
        .state { border: 1px solid #99a; padding: 0.2em 1em 0.6em 1em; margin: 1em 0; }
        .always { background: #fbfbf2; }
      </style>
    </head>
    <body>
      <xsl:choose>
        <xsl:when test="vfsmml/@project = 'true' or vfsmml/@project = 'TRUE'">
          <xsl:apply-templates select="vfsmml" mode="project"/>
        </xsl:when>
        <xsl:otherwise>
          <xsl:apply-templates select="vfsmml/VFSM"/>
        </xsl:otherwise>
      </xsl:choose>
    </body>
  </html>
</xsl:template>

<xsl:template name="page-title">
  <xsl:choose>
    <xsl:when test="vfsmml/@project = 'true' or vfsmml/@project = 'TRUE'">
      <xsl:text>Project </xsl:text><xsl:value-of select="vfsmml/Name"/>
    </xsl:when>
    <xsl:when test="vfsmml/VFSM/@type = 'unit'">
      <xsl:text>Unit </xsl:text><xsl:value-of select="vfsmml/VFSM/Type"/>
    </xsl:when>
    <xsl:otherwise>
      <xsl:text>State machine </xsl:text><xsl:value-of select="vfsmml/VFSM/Type"/>
    </xsl:otherwise>
  </xsl:choose>
</xsl:template>

<!-- ===== A project ===== -->

<xsl:template match="vfsmml" mode="project">
  <h1>Project <xsl:value-of select="Name"/></h1>
  <xsl:apply-templates select="Description"/>
  <xsl:if test="VFSM[@type = 'predefined']">
    <h2>Objects</h2>
    <xsl:apply-templates select="VFSM[@type = 'predefined']"/>
  </xsl:if>
  <xsl:if test="VFSM[@type = 'vfsm']">
    <h2>State machines</h2>
    <ul>
      <xsl:for-each select="VFSM[@type = 'vfsm']">
        <li><a href="#vfsm-{Type}"><xsl:value-of select="Type"/></a></li>
      </xsl:for-each>
    </ul>
  </xsl:if>
  <xsl:if test="VFSM[@type = 'unit']">
    <h2>Units</h2>
    <ul>
      <xsl:for-each select="VFSM[@type = 'unit']">
        <li><a href="#unit-{Type}"><xsl:value-of select="Type"/></a></li>
      </xsl:for-each>
    </ul>
  </xsl:if>
  <xsl:apply-templates select="VFSM[@type = 'vfsm' or @type = 'unit']"/>
</xsl:template>

<xsl:template match="VFSM[@type = 'predefined']">
  <h3><xsl:value-of select="Type"/></h3>
  <xsl:call-template name="project-objects"/>
</xsl:template>

<xsl:template name="project-objects">
  <xsl:if test="Object">
    <table>
      <tr><th>Name</th><th>Description</th><th>Properties</th></tr>
      <xsl:for-each select="Object">
        <tr>
          <td><xsl:value-of select="Name"/></td>
          <td>
            <span class="description"><xsl:value-of select="Description"/></span>
            <xsl:if test="string(Description/@link) != ''">
              <br/><a href="{Description/@link}"><xsl:value-of select="Description/@link"/></a>
            </xsl:if>
          </td>
          <td>
            <xsl:for-each select="Property">
              <xsl:value-of select="Name"/> = <xsl:value-of select="Value"/>
              <xsl:if test="position() != last()"><br/></xsl:if>
            </xsl:for-each>
          </td>
        </tr>
      </xsl:for-each>
    </table>
  </xsl:if>
</xsl:template>

<!-- ===== A state machine ===== -->

<xsl:template match="VFSM[@type = 'vfsm']">
  <xsl:choose>
    <xsl:when test="parent::vfsmml/@project">
      <h2 id="vfsm-{Type}">State machine <xsl:value-of select="Type"/></h2>
    </xsl:when>
    <xsl:otherwise>
      <h1>State machine <xsl:value-of select="Type"/></h1>
    </xsl:otherwise>
  </xsl:choose>
  <xsl:apply-templates select="Prefix"/>
  <xsl:apply-templates select="Description"/>
  <xsl:if test="Object">
    <h3>Instances</h3>
    <xsl:call-template name="project-objects"/>
  </xsl:if>
  <xsl:call-template name="io-objects"/>
  <xsl:if test="State">
    <h3>States</h3>
    <xsl:apply-templates select="State[@always = 'true']"/>
    <xsl:apply-templates select="State[not(@always = 'true')]"/>
  </xsl:if>
</xsl:template>

<xsl:template match="Prefix">
  <p class="prefix">Prefix: <xsl:value-of select="."/></p>
</xsl:template>

<xsl:template match="Description">
  <xsl:if test="normalize-space(.) != ''">
    <p class="description"><xsl:value-of select="."/></p>
  </xsl:if>
  <xsl:if test="string(@link) != ''">
    <p class="note">Link: <a href="{@link}"><xsl:value-of select="@link"/></a></p>
  </xsl:if>
</xsl:template>

<!-- The objects of a machine or unit with the names on them. -->
<xsl:template name="io-objects">
  <xsl:if test="IOid">
    <h3>Objects</h3>
    <table>
      <tr><th>Name</th><th>Type</th><th>Description</th><th>Inputs</th><th>Outputs</th></tr>
      <xsl:for-each select="IOid">
        <tr>
          <td><xsl:value-of select="Name"/></td>
          <td><xsl:value-of select="Type"/></td>
          <td><xsl:value-of select="Description"/></td>
          <td>
            <xsl:for-each select="Input">
              <xsl:value-of select="Name"/> = <xsl:value-of select="Value"/>
              <xsl:if test="Init = 'TRUE'"> (initial)</xsl:if>
              <xsl:if test="position() != last()"><br/></xsl:if>
            </xsl:for-each>
          </td>
          <td>
            <xsl:for-each select="Output">
              <xsl:value-of select="Name"/> = <xsl:value-of select="Value"/>
              <xsl:if test="position() != last()"><br/></xsl:if>
            </xsl:for-each>
          </td>
        </tr>
      </xsl:for-each>
    </table>
  </xsl:if>
</xsl:template>

<xsl:template match="State">
  <div>
    <xsl:attribute name="class">
      <xsl:text>state</xsl:text>
      <xsl:if test="@always = 'true'"> always</xsl:if>
    </xsl:attribute>
    <h3>
      <xsl:choose>
        <xsl:when test="@always = 'true'">Always</xsl:when>
        <xsl:otherwise>State <xsl:value-of select="Name"/></xsl:otherwise>
      </xsl:choose>
    </h3>
    <xsl:apply-templates select="Description"/>
    <table>
      <xsl:if test="EntryAction">
        <tr><td class="kind">Entry actions</td>
            <td colspan="2"><xsl:call-template name="names"><xsl:with-param name="list" select="EntryAction"/></xsl:call-template></td></tr>
      </xsl:if>
      <xsl:if test="ExitAction">
        <tr><td class="kind">Exit actions</td>
            <td colspan="2"><xsl:call-template name="names"><xsl:with-param name="list" select="ExitAction"/></xsl:call-template></td></tr>
      </xsl:if>
      <xsl:for-each select="InputAction">
        <tr>
          <td class="kind"><xsl:if test="position() = 1">Input actions</xsl:if></td>
          <td class="cond"><xsl:apply-templates select="Condition"/></td>
          <td><xsl:call-template name="names"><xsl:with-param name="list" select="Action"/></xsl:call-template></td>
        </tr>
      </xsl:for-each>
      <xsl:for-each select="Transition">
        <tr>
          <td class="kind"><xsl:if test="position() = 1">Transitions</xsl:if></td>
          <td class="cond"><xsl:apply-templates select="Condition"/></td>
          <td>&#8594; <xsl:value-of select="StateName"/></td>
        </tr>
      </xsl:for-each>
    </table>
  </div>
</xsl:template>

<xsl:template name="names">
  <xsl:param name="list"/>
  <xsl:for-each select="$list">
    <xsl:value-of select="."/>
    <xsl:if test="position() != last()"><xsl:text> </xsl:text></xsl:if>
  </xsl:for-each>
</xsl:template>

<!-- A condition in prefix form, shown in infix form. -->
<xsl:template match="Condition">
  <xsl:choose>
    <xsl:when test="ci | apply">
      <xsl:apply-templates select="ci | apply" mode="condition">
        <xsl:with-param name="nested" select="false()"/>
      </xsl:apply-templates>
    </xsl:when>
    <xsl:otherwise><span class="note">(always)</span></xsl:otherwise>
  </xsl:choose>
</xsl:template>

<xsl:template match="ci" mode="condition">
  <xsl:value-of select="."/>
</xsl:template>

<xsl:template match="apply" mode="condition">
  <xsl:param name="nested" select="true()"/>
  <xsl:variable name="operator">
    <xsl:choose>
      <xsl:when test="or"> | </xsl:when>
      <xsl:otherwise> &amp; </xsl:otherwise>
    </xsl:choose>
  </xsl:variable>
  <xsl:if test="$nested">(</xsl:if>
  <xsl:for-each select="ci | apply">
    <xsl:if test="position() != 1"><xsl:value-of select="$operator"/></xsl:if>
    <xsl:apply-templates select="." mode="condition"/>
  </xsl:for-each>
  <xsl:if test="$nested">)</xsl:if>
</xsl:template>

<!-- ===== A unit ===== -->

<xsl:template match="VFSM[@type = 'unit']">
  <xsl:choose>
    <xsl:when test="parent::vfsmml/@project">
      <h2 id="unit-{Type}">Unit <xsl:value-of select="Type"/></h2>
    </xsl:when>
    <xsl:otherwise>
      <h1>Unit <xsl:value-of select="Type"/></h1>
    </xsl:otherwise>
  </xsl:choose>
  <xsl:apply-templates select="Prefix"/>
  <xsl:if test="Object">
    <h3>Instances</h3>
    <xsl:call-template name="project-objects"/>
  </xsl:if>
  <xsl:if test="IOid">
    <h3>Objects and commands</h3>
    <table>
      <tr><th>Object</th><th>Type</th><th>Description</th><th>Commands</th></tr>
      <xsl:for-each select="IOid">
        <tr>
          <td><xsl:value-of select="Name"/></td>
          <td><xsl:value-of select="Type"/></td>
          <td><xsl:value-of select="Description"/></td>
          <td>
            <xsl:for-each select="Input">
              <xsl:value-of select="Name"/> = <xsl:value-of select="Value"/>
              <xsl:if test="Init = 'TRUE'"> (initial)</xsl:if>
              <xsl:if test="position() != last()"><br/></xsl:if>
            </xsl:for-each>
          </td>
        </tr>
      </xsl:for-each>
    </table>
  </xsl:if>
</xsl:template>

</xsl:stylesheet>
